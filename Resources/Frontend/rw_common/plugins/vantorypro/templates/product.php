<?php /** @var array $product @var array $optionSets */
$images = is_array($product['images'] ?? null) ? $product['images'] : [];
$versions = vt_available_versions($product);
$controls = vt_option_controls($product['options'] ?? []);
$id = (int) ($product['ID'] ?? 0);
$name = (string) ($product['name'] ?? '');
?>
<article class="vantory-product vantory-detail" id="vantory-product-<?php echo $id; ?>">
    <p><a href="?">&larr; All products</a></p>
    <div class="uk-grid">
        <div class="uk-width-medium-1-2 vantory-images">
        <?php foreach ($images as $index => $image) { ?>
            <img class="uk-thumbnail<?php echo $index === 0 ? ' uk-width-1-1' : ' vantory-thumbnail'; ?>" src="<?php echo vt_h($image); ?>" alt="<?php echo $index === 0 ? vt_h($name) : ''; ?>">
        <?php } ?>
        </div>
        <div class="uk-width-medium-1-2">
            <h1 class="uk-article-title"><?php echo vt_h($name); ?></h1>
            <p class="uk-article-lead"><?php echo vt_h($product['description']['short'] ?? ''); ?></p>
            <?php if ($versions === []) { ?>
            <div class="uk-alert uk-alert-warning"><?php echo vt_h(vt_text('outOfStock', 'Out of stock')); ?></div>
            <?php } else { ?>
            <form class="uk-form uk-form-stacked vantory-add" data-product="<?php echo $id; ?>" data-name="<?php echo vt_h($name); ?>">
                <div class="uk-form-row">
                    <?php if (count($versions) > 1) { ?>
                    <div class="uk-form-controls">
                        <select id="vantory-sku-<?php echo $id; ?>" name="sku" class="uk-form-width-large" aria-label="<?php echo vt_h($name); ?>">
                        <?php foreach ($versions as $version) { ?>
                            <option value="<?php echo vt_h($version['SKU'] ?? ''); ?>" data-price="<?php echo vt_h((string) ($version['price'] ?? 0)); ?>" data-version="<?php echo vt_h($version['name'] ?? ''); ?>"><?php echo vt_h(($version['name'] ?? '') . ' – ' . vt_price((float) ($version['price'] ?? 0))); ?></option>
                        <?php } ?>
                        </select>
                    </div>
                    <?php } else { ?>
                    <input type="hidden" name="sku" value="<?php echo vt_h($versions[0]['SKU'] ?? ''); ?>" data-price="<?php echo vt_h((string) ($versions[0]['price'] ?? 0)); ?>" data-version="<?php echo vt_h($versions[0]['name'] ?? ''); ?>">
                    <?php } ?>
                </div>
                <?php foreach ($controls as $control) {
                    vt_render_template('option', ['control' => $control]);
                } ?>
                <?php foreach ($optionSets as $set) { ?>
                <fieldset class="vantory-option-set uk-margin-top">
                    <legend><?php echo vt_h($set['name']); ?></legend>
                    <?php foreach ($set['controls'] as $control) {
                        vt_render_template('option', ['control' => $control]);
                    } ?>
                </fieldset>
                <?php } ?>
                <div class="uk-form-row uk-margin-top">
                    <p class="vantory-price uk-text-large"><?php echo vt_h(vt_price((float) ($versions[0]['price'] ?? 0))); ?></p>
                    <button type="submit" class="uk-button uk-button-primary uk-button-large"><?php echo vt_h(vt_text('addToCart', 'Add to cart')); ?></button>
                </div>
            </form>
            <?php } ?>
        </div>
    </div>
    <div class="vantory-long uk-margin-large-top"><?php echo (string) ($product['description']['long'] ?? ''); ?></div>
</article>
