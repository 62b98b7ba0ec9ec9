<?php
// Reading the published data files and the configuration.
declare(strict_types=1);

/** A setting of config.php. config.php writes every setting, an unset one as the empty text:
 *  an empty or missing one gives the default. */
function vt_config(string $name, string $default = ''): string
{
    $value = defined($name) ? (string) constant($name) : '';
    return $value !== '' ? $value : $default;
}

/** The decoded JSON file of the data folder, or null when it is missing or broken. */
function vt_load_json(string $name): ?array
{
    static $cache = [];
    if (array_key_exists($name, $cache)) {
        return $cache[$name];
    }
    $path = VT_DATA_DIR . '/' . basename($name) . '.json';
    $data = null;
    if (is_readable($path)) {
        $text = file_get_contents($path);
        if ($text !== false) {
            $decoded = json_decode($text, true);
            $data = is_array($decoded) ? $decoded : null;
        }
    }
    return $cache[$name] = $data;
}

function vt_products(): array
{
    $products = vt_load_json('products') ?? [];
    return array_values(array_filter($products, 'is_array'));
}

function vt_setting(string $group, string $section, string $key, $default = null)
{
    $data = vt_load_json($group);
    if (!is_array($data) || !is_array($data[$section] ?? null)) {
        return $default;
    }
    return $data[$section][$key] ?? $default;
}

function vt_product_by_id(int $id): ?array
{
    foreach (vt_products() as $product) {
        if ((int) ($product['ID'] ?? 0) === $id) {
            return $product;
        }
    }
    return null;
}

function vt_version_by_sku(string $sku): ?array
{
    foreach (vt_products() as $product) {
        foreach ($product['versions'] ?? [] as $version) {
            if (is_array($version) && (string) ($version['SKU'] ?? '') === $sku) {
                return $version;
            }
        }
    }
    return null;
}

/** Decoded JSON list kept as a text constant in config.php. */
function vt_config_json(string $name): array
{
    $decoded = json_decode(vt_config($name), true);
    return is_array($decoded) ? $decoded : [];
}

function vt_is_blacklisted(string $email): bool
{
    foreach (vt_config_json('VT_BLACKLIST') as $entry) {
        if (is_array($entry) && ($entry['type'] ?? '') === 'email'
            && strcasecmp((string) ($entry['value'] ?? ''), $email) === 0) {
            return true;
        }
    }
    return false;
}
