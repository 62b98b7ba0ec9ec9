<div class="uk-clearfix uk-margin-bottom">
    <button type="button" class="uk-button uk-float-right vantory-cart-button" data-uk-offcanvas="{target:'#vantory-cart'}">
        <i class="uk-icon-shopping-cart"></i> <?php echo vt_h(vt_text('cartTitle', 'Your cart')); ?>
        <span class="uk-badge uk-badge-notification vantory-cart-count">0</span>
    </button>
</div>
