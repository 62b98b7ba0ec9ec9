<?php
// Rendering the catalogue into the shop page.
declare(strict_types=1);

function vt_h($text): string
{
    return htmlspecialchars((string) $text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
}

function vt_asset_url(string $relative): string
{
    return VT_PLUGIN_FOLDER . '/' . ltrim($relative, '/');
}

/** How prices are written: currency, its position, decimals and separators (localization group). */
function vt_money_format(): array
{
    return [
        'currency' => (string) vt_setting('settings', 'general', 'currency', ''),
        'position' => (string) vt_setting('localization', 'numbers', 'currencyPosition', 'after'),
        'decimals' => max(0, (int) vt_setting('localization', 'numbers', 'decimals', 2)),
        'point' => (string) vt_setting('localization', 'numbers', 'decimalSeparator', '.'),
        'thousands' => (string) vt_setting('localization', 'numbers', 'thousandsSeparator', ','),
    ];
}

function vt_price(float $amount): string
{
    $format = vt_money_format();
    $text = number_format($amount, $format['decimals'], $format['point'], $format['thousands']);
    if ($format['currency'] === '') {
        return $text;
    }
    return $format['position'] === 'before' ? $format['currency'] . ' ' . $text : $text . ' ' . $format['currency'];
}

/** A shop text of the localization group's "texts" section, or its default. */
function vt_text(string $key, string $default): string
{
    $text = vt_setting('localization', 'texts', $key, null);
    return is_string($text) && $text !== '' ? $text : $default;
}

/**
 * The UIkit style sheet: the author's customised one (data/style.css) in place of the shipped
 * sheet when it was published, with its modification time so browsers fetch a new one.
 */
function vt_uikit_stylesheet_url(): string
{
    $custom = VT_DATA_DIR . '/style.css';
    if (is_file($custom)) {
        return vt_asset_url('data/style.css') . '?' . (string) filemtime($custom);
    }
    return vt_asset_url('resources/uikit/css/uikit.min.css');
}

/** The versions a buyer can choose: those not marked unavailable. */
function vt_available_versions(array $product): array
{
    $versions = is_array($product['versions'] ?? null) ? $product['versions'] : [];
    return array_values(array_filter($versions,
        fn($version): bool => is_array($version) && (int) ($version['available'] ?? 1) !== 0));
}

function vt_render_template(string $name, array $vars): void
{
    $file = VT_ROOT_DIR . '/templates/' . basename($name) . '.php';
    if (!is_file($file)) {
        return;
    }
    extract($vars, EXTR_SKIP);
    include $file;
}

function vt_render_shop(): void
{
    $optionSets = vt_option_sets();
    vt_render_template('cartbutton', []);
    $requested = filter_input(INPUT_GET, 'product', FILTER_VALIDATE_INT);
    $product = is_int($requested) ? vt_product_by_id($requested) : null;
    if ($product !== null) {
        vt_render_template('product', ['product' => $product, 'optionSets' => $optionSets]);
    } else {
        $visible = array_values(array_filter(vt_products(), fn(array $p): bool => (int) ($p['hidden'] ?? 0) === 0));
        vt_render_template('catalogue', ['products' => $visible, 'optionSets' => $optionSets]);
    }
    vt_render_template('cart', ['money' => vt_money_format()]);
}
