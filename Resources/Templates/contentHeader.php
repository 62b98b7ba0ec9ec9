<link rel="stylesheet" href="<?php echo vt_h(vt_uikit_stylesheet_url()); ?>">
<link rel="stylesheet" href="<?php echo vt_h(vt_asset_url('resources/vantory.css')); ?>">
<script src="<?php echo vt_h(vt_asset_url('resources/jquery/jquery.min.js')); ?>" defer></script>
<script src="<?php echo vt_h(vt_asset_url('resources/uikit/js/uikit.min.js')); ?>" defer></script>
<script src="<?php echo vt_h(vt_asset_url('resources/vantory.js')); ?>" defer></script>
