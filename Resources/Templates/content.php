<div id="vantory-shop" class="vantory uk-container uk-container-center">
<header class="vantory-header">
%VT_CONTENT_HEADER%
</header>
<?php vt_render_shop(); ?>
<footer class="vantory-footer">
%VT_CONTENT_FOOTER%
</footer>
</div>
