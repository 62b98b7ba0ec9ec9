<?php /** @var array $money */ ?>
<div id="vantory-cart" class="uk-offcanvas" data-money="<?php echo vt_h(json_encode($money)); ?>">
    <div class="uk-offcanvas-bar uk-offcanvas-bar-flip">
        <div class="uk-panel">
            <h3 class="uk-panel-title"><?php echo vt_h(vt_text('cartTitle', 'Your cart')); ?></h3>
            <p class="vantory-cart-empty"><?php echo vt_h(vt_text('emptyCart', 'Your cart is empty.')); ?></p>
            <ul class="uk-list uk-list-line vantory-cart-lines"></ul>
            <p class="vantory-cart-total" hidden><?php echo vt_h(vt_text('total', 'Total')); ?>: <strong></strong></p>
        </div>
    </div>
</div>
