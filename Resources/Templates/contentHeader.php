<link rel="stylesheet" href="<?php echo vt_h(vt_asset_url('resources/vantory.css')); ?>">
<?php if (is_file(VT_DATA_DIR . '/style.css')) { ?>
<link rel="stylesheet" href="<?php echo vt_h(vt_asset_url('data/style.css')); ?>">
<?php } ?>
<script src="<?php echo vt_h(vt_asset_url('resources/vantory.js')); ?>" defer></script>
