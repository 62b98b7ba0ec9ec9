<?php
// Shop configuration, rewritten at every export. Every value is a single-quoted text;
// the back end converts numbers and decodes the JSON lists where it reads them.
if (!defined('VT_CONFIG_LOADED')) {
    define('VT_CONFIG_LOADED', true);
    define('VT_DEBUG_MODE', '%VT_DEBUG_MODE%');
    define('VT_EMAIL_FROM_ADDRESS', '%VT_EMAIL_FROM_ADDRESS%');
    define('VT_EMAIL_FROM_NAME', '%VT_EMAIL_FROM_NAME%');
    define('VT_EMAIL_SMTP_HOST', '%VT_EMAIL_SMTP_HOST%');
    define('VT_EMAIL_SMTP_PORT', '%VT_EMAIL_SMTP_PORT%');
    define('VT_EMAIL_SMTP_USER', '%VT_EMAIL_SMTP_USER%');
    define('VT_EMAIL_SMTP_PASSWORD', '%VT_EMAIL_SMTP_PASSWORD%');
    define('VT_EMAIL_SMTP_SECURE', '%VT_EMAIL_SMTP_SECURE%');
    define('VT_AMAZON_S3_ACCESS_KEY', '%VT_AMAZON_S3_ACCESS_KEY%');
    define('VT_AMAZON_S3_SECRET_KEY', '%VT_AMAZON_S3_SECRET_KEY%');
    define('VT_AMAZON_S3_REGION', '%VT_AMAZON_S3_REGION%');
    define('VT_DOWNLOAD_LINK_LIFETIME', '%VT_DOWNLOAD_LINK_LIFETIME%');
    define('VT_BLACKLIST', '%VT_BLACKLIST%');
    define('VT_COUPONS', '%VT_COUPONS%');
}
