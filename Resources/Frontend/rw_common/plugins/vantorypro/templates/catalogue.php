<?php /** @var array $products @var array $shippingMethods @var array $optionSets */ ?>
<section class="vantory-catalogue" data-shipping-methods="<?php echo count($shippingMethods); ?>">
<?php if ($products === []) { ?>
    <p class="vantory-empty">No products yet.</p>
<?php } ?>
<?php foreach ($products as $product) {
    $images = is_array($product['images'] ?? null) ? $product['images'] : [];
    $versions = is_array($product['versions'] ?? null) ? $product['versions'] : [];
    $first = is_array($versions[0] ?? null) ? $versions[0] : [];
    $id = (int) ($product['ID'] ?? 0);
    ?>
    <article class="vantory-product" id="vantory-product-<?php echo $id; ?>">
        <a href="?product=<?php echo $id; ?>">
            <img src="<?php echo vt_h($images[0] ?? ''); ?>" alt="<?php echo vt_h($product['name'] ?? ''); ?>">
        </a>
        <h2><a href="?product=<?php echo $id; ?>"><?php echo vt_h($product['name'] ?? ''); ?></a></h2>
        <p class="vantory-short"><?php echo vt_h($product['description']['short'] ?? ''); ?></p>
        <p class="vantory-price"><?php echo vt_h(vt_price((float) ($first['price'] ?? 0))); ?></p>
        <?php if ($versions !== []) { ?>
        <form class="vantory-add" data-product="<?php echo $id; ?>">
            <select name="sku">
            <?php foreach ($versions as $version) {
                if (!is_array($version) || (int) ($version['available'] ?? 1) === 0) {
                    continue;
                } ?>
                <option value="<?php echo vt_h($version['SKU'] ?? ''); ?>" data-price="<?php echo vt_h((string) ($version['price'] ?? 0)); ?>"><?php echo vt_h($version['name'] ?? ''); ?></option>
            <?php } ?>
            </select>
            <button type="submit">Add to cart</button>
        </form>
        <?php } ?>
    </article>
<?php } ?>
</section>
<?php if ($optionSets !== []) { ?>
<aside class="vantory-cart" data-option-sets="<?php echo vt_h(json_encode($optionSets, JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT)); ?>"></aside>
<?php } else { ?>
<aside class="vantory-cart"></aside>
<?php } ?>
