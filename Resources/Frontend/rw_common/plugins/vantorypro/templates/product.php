<?php /** @var array $product */
$images = is_array($product['images'] ?? null) ? $product['images'] : [];
$versions = is_array($product['versions'] ?? null) ? $product['versions'] : [];
$options = is_array($product['options'] ?? null) ? $product['options'] : [];
?>
<article class="vantory-product vantory-detail" id="vantory-product-<?php echo (int) ($product['ID'] ?? 0); ?>">
    <p><a href="?">&larr; All products</a></p>
    <h1><?php echo vt_h($product['name'] ?? ''); ?></h1>
    <div class="vantory-images">
    <?php foreach ($images as $image) { ?>
        <img src="<?php echo vt_h($image); ?>" alt="">
    <?php } ?>
    </div>
    <div class="vantory-long"><?php echo (string) ($product['description']['long'] ?? ''); ?></div>
    <form class="vantory-add" data-product="<?php echo (int) ($product['ID'] ?? 0); ?>">
        <select name="sku">
        <?php foreach ($versions as $version) {
            if (!is_array($version)) {
                continue;
            } ?>
            <option value="<?php echo vt_h($version['SKU'] ?? ''); ?>" data-price="<?php echo vt_h((string) ($version['price'] ?? 0)); ?>"><?php echo vt_h(($version['name'] ?? '') . ' – ' . vt_price((float) ($version['price'] ?? 0))); ?></option>
        <?php } ?>
        </select>
        <?php foreach ($options as $option) {
            if (!is_array($option)) {
                continue;
            }
            $values = is_array($option['values'] ?? null) ? $option['values'] : []; ?>
        <label><?php echo vt_h($option['name'] ?? ''); ?>
            <?php if ($values !== []) { ?>
            <select name="option-<?php echo (int) ($option['ID'] ?? 0); ?>">
                <?php foreach ($values as $value) { ?>
                <option><?php echo vt_h(is_array($value) ? ($value['value'] ?? '') : ''); ?></option>
                <?php } ?>
            </select>
            <?php } else { ?>
            <input name="option-<?php echo (int) ($option['ID'] ?? 0); ?>" type="<?php echo ($option['type'] ?? '') === 'number' ? 'number' : 'text'; ?>">
            <?php } ?>
        </label>
        <?php } ?>
        <button type="submit">Add to cart</button>
    </form>
</article>
