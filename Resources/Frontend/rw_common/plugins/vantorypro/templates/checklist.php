<?php /** @var array $checks */ ?><!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Shop checklist</title></head>
<body>
<h1>Shop checklist</h1>
<ul>
<?php foreach ($checks as $label => $ok) { ?>
    <li><?php echo $ok ? '&#10004;' : '&#10008;'; ?> <?php echo vt_h($label); ?></li>
<?php } ?>
</ul>
<p>Version <?php echo vt_h(defined('VT_VERSION') ? VT_VERSION : ''); ?></p>
</body>
</html>
