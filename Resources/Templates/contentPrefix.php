<?php
$vt_debug_mode = (int) '%VT_DEBUG_MODE%';
error_reporting(E_ALL);
ini_set('display_errors', $vt_debug_mode > 0 ? '1' : '0');
define('VT_VERSION', '%VT_VERSION%');
define('VT_PLUGIN_FOLDER', rtrim('%VT_PLUGIN_FOLDER%', '/'));
require_once __DIR__ . '/' . VT_PLUGIN_FOLDER . '/system/bootstrap.php';
?>
