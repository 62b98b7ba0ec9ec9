<?php /** @var array $products @var array $optionSets */
$setControls = array_merge([], ...array_map(fn(array $set): array => $set['controls'], $optionSets));
?>
<section class="vantory-catalogue">
<?php if ($products === []) { ?>
    <div class="uk-alert">No products yet.</div>
<?php } ?>
    <div class="uk-grid uk-grid-medium" data-uk-grid-match="{target:'.uk-panel'}">
<?php foreach ($products as $product) {
    $images = is_array($product['images'] ?? null) ? $product['images'] : [];
    $versions = vt_available_versions($product);
    $first = $versions[0] ?? [];
    $id = (int) ($product['ID'] ?? 0);
    $link = '?product=' . $id;
    // Products whose options must be filled in are put into the cart from their own page.
    $quickAdd = $versions !== [] && vt_option_controls($product['options'] ?? []) === []
        && !vt_controls_require_input($setControls);
    ?>
        <div class="uk-width-small-1-2 uk-width-medium-1-3 uk-margin-bottom">
            <article class="uk-panel uk-panel-box vantory-product" id="vantory-product-<?php echo $id; ?>">
                <div class="uk-panel-teaser">
                    <a href="<?php echo vt_h($link); ?>"><img src="<?php echo vt_h($images[0] ?? ''); ?>" alt="<?php echo vt_h($product['name'] ?? ''); ?>"></a>
                </div>
                <h3 class="uk-panel-title"><a href="<?php echo vt_h($link); ?>"><?php echo vt_h($product['name'] ?? ''); ?></a></h3>
                <p class="vantory-short"><?php echo vt_h($product['description']['short'] ?? ''); ?></p>
                <p class="vantory-price uk-text-large"><?php echo vt_h(vt_price((float) ($first['price'] ?? 0))); ?></p>
                <?php if ($versions === []) { ?>
                <p class="uk-text-muted"><?php echo vt_h(vt_text('outOfStock', 'Out of stock')); ?></p>
                <?php } elseif ($quickAdd) { ?>
                <form class="uk-form vantory-add" data-product="<?php echo $id; ?>" data-name="<?php echo vt_h($product['name'] ?? ''); ?>">
                    <?php if (count($versions) > 1) { ?>
                    <select name="sku" class="uk-width-1-1 uk-margin-small-bottom" aria-label="<?php echo vt_h($product['name'] ?? ''); ?>">
                    <?php foreach ($versions as $version) { ?>
                        <option value="<?php echo vt_h($version['SKU'] ?? ''); ?>" data-price="<?php echo vt_h((string) ($version['price'] ?? 0)); ?>" data-version="<?php echo vt_h($version['name'] ?? ''); ?>"><?php echo vt_h(($version['name'] ?? '') . ' – ' . vt_price((float) ($version['price'] ?? 0))); ?></option>
                    <?php } ?>
                    </select>
                    <?php } else { ?>
                    <input type="hidden" name="sku" value="<?php echo vt_h($first['SKU'] ?? ''); ?>" data-price="<?php echo vt_h((string) ($first['price'] ?? 0)); ?>" data-version="<?php echo vt_h($first['name'] ?? ''); ?>">
                    <?php } ?>
                    <button type="submit" class="uk-button uk-button-primary"><?php echo vt_h(vt_text('addToCart', 'Add to cart')); ?></button>
                    <a class="uk-button" href="<?php echo vt_h($link); ?>"><?php echo vt_h(vt_text('moreDetails', 'Details')); ?></a>
                </form>
                <?php } else { ?>
                <a class="uk-button uk-button-primary" href="<?php echo vt_h($link); ?>"><?php echo vt_h(vt_text('moreDetails', 'Details')); ?></a>
                <?php } ?>
            </article>
        </div>
<?php } ?>
    </div>
</section>
