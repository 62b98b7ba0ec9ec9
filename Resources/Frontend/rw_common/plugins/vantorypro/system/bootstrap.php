<?php
// Entry point of the shop's back end, included by the page prefix.
declare(strict_types=1);

if (defined('VT_BOOTSTRAPPED')) {
    return;
}
define('VT_BOOTSTRAPPED', true);
define('VT_ROOT_DIR', dirname(__DIR__));
define('VT_DATA_DIR', VT_ROOT_DIR . '/data');
define('VT_HELPERS_DIR', VT_ROOT_DIR . '/helpers');
if (!defined('VT_PLUGIN_FOLDER')) {
    define('VT_PLUGIN_FOLDER', '.');
}

if (is_file(VT_DATA_DIR . '/config.php')) {
    require_once VT_DATA_DIR . '/config.php';
}
require_once __DIR__ . '/data.php';
require_once __DIR__ . '/options.php';
require_once __DIR__ . '/render.php';
require_once __DIR__ . '/requests.php';

vt_handle_request();
