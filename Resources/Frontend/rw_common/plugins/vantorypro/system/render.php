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

function vt_price(float $amount): string
{
    $currency = (string) vt_setting('settings', 'general', 'currency', '');
    $decimals = (int) vt_setting('localization', 'numbers', 'decimals', 2);
    $point = (string) vt_setting('localization', 'numbers', 'decimalSeparator', '.');
    $thousands = (string) vt_setting('localization', 'numbers', 'thousandsSeparator', ',');
    $text = number_format($amount, max(0, $decimals), $point, $thousands);
    return $currency === '' ? $text : $text . ' ' . $currency;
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
    $requested = filter_input(INPUT_GET, 'product', FILTER_VALIDATE_INT);
    if (is_int($requested)) {
        $product = vt_product_by_id($requested);
        if ($product !== null) {
            vt_render_template('product', ['product' => $product]);
            return;
        }
    }
    $visible = array_values(array_filter(vt_products(), fn(array $p): bool => (int) ($p['hidden'] ?? 0) === 0));
    $cart = vt_load_json('cart') ?? [];
    vt_render_template('catalogue', [
        'products' => $visible,
        'shippingMethods' => is_array($cart['shipping'] ?? null) ? $cart['shipping'] : [],
        'optionSets' => is_array($cart['optionSets'] ?? null) ? $cart['optionSets'] : [],
    ]);
}
