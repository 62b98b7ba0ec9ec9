<?php
// Requests the page answers by itself: the set-up checklist and the manual download send.
declare(strict_types=1);

function vt_handle_request(): void
{
    if (PHP_SAPI === 'cli') {
        return;
    }
    if (isset($_GET['checklist'])) {
        vt_render_template('checklist', ['checks' => vt_checklist()]);
        exit;
    }
    if (isset($_GET['send-download'])) {
        header('Content-Type: text/plain; charset=utf-8');
        echo vt_send_download($_POST);
        exit;
    }
}

function vt_checklist(): array
{
    $file = fn(string $name): bool => is_readable(VT_DATA_DIR . '/' . $name);
    return [
        'PHP 8 or later' => PHP_VERSION_ID >= 80000,
        'config.php found' => defined('VT_CONFIG_LOADED'),
        'products.json readable' => $file('products.json'),
        'settings.json readable' => $file('settings.json'),
        'cart.json readable' => $file('cart.json'),
        'Sender e-mail address set' => vt_config('VT_EMAIL_FROM_ADDRESS') !== '',
        'OpenSSL available (payments, S3)' => extension_loaded('openssl'),
        'Amazon S3 keys set' => vt_config('VT_AMAZON_S3_ACCESS_KEY') !== '' && vt_config('VT_AMAZON_S3_SECRET_KEY') !== '',
    ];
}

/** Answers the editor's request to e-mail a buyer the download links of a version again. */
function vt_send_download(array $post): string
{
    $secret = vt_config('VT_AMAZON_S3_SECRET_KEY');
    $email = (string) ($post['email'] ?? '');
    $sku = (string) ($post['sku'] ?? '');
    $auth = (string) ($post['auth'] ?? '');
    // Without a secret the digest would be guessable: refuse rather than send.
    if ($secret === '' || !hash_equals(md5($secret . $email . $sku), strtolower($auth))) {
        http_response_code(403);
        return 'ERROR: not authorised';
    }
    if (!filter_var($email, FILTER_VALIDATE_EMAIL) || vt_is_blacklisted($email)) {
        http_response_code(400);
        return 'ERROR: invalid e-mail address';
    }
    $version = vt_version_by_sku($sku);
    if ($version === null || (int) ($version['delivery']['digital'] ?? 0) !== 1) {
        http_response_code(404);
        return 'ERROR: no digital version with this SKU';
    }
    require_once VT_HELPERS_DIR . '/S3/S3.php';
    // A setting or a bucket that cannot make a working link stops the send: the buyer gets no
    // broken link, the author reads why in the sheet and the server's log.
    $errors = [];
    $links = VantoryS3::linksForDelivery($version['delivery'], vt_config('VT_AMAZON_S3_ACCESS_KEY'), $secret,
        vt_config('VT_AMAZON_S3_REGION', VantoryS3::DEFAULT_REGION),
        vt_config('VT_DOWNLOAD_LINK_LIFETIME', (string) VantoryS3::DEFAULT_LIFETIME), $errors);
    if ($errors !== []) {
        foreach ($errors as $error) {
            error_log('Vantory: no download link for ' . $sku . ': ' . $error);
        }
        http_response_code(500);
        return 'ERROR: ' . implode('; ', $errors);
    }
    if ($links === []) {
        return 'ERROR: the version has no files';
    }
    return vt_mail_links($email, (string) ($version['name'] ?? $sku), $links);
}

function vt_mail_links(string $email, string $title, array $links): string
{
    $dir = VT_HELPERS_DIR . '/PHPMailer';
    if (!is_file($dir . '/PHPMailer.php')) {
        return 'ERROR: mail helper missing';
    }
    require_once $dir . '/Exception.php';
    require_once $dir . '/PHPMailer.php';
    require_once $dir . '/SMTP.php';
    $mail = new PHPMailer\PHPMailer\PHPMailer(true);
    try {
        $mail->CharSet = 'UTF-8';
        if (vt_config('VT_EMAIL_SMTP_HOST') !== '') {
            $mail->isSMTP();
            $mail->Host = vt_config('VT_EMAIL_SMTP_HOST');
            $mail->Port = (int) vt_config('VT_EMAIL_SMTP_PORT', '587');
            $mail->SMTPAuth = vt_config('VT_EMAIL_SMTP_USER') !== '';
            $mail->Username = vt_config('VT_EMAIL_SMTP_USER');
            $mail->Password = vt_config('VT_EMAIL_SMTP_PASSWORD');
            $mail->SMTPSecure = vt_config('VT_EMAIL_SMTP_SECURE');
        }
        $mail->setFrom(vt_config('VT_EMAIL_FROM_ADDRESS'), vt_config('VT_EMAIL_FROM_NAME'));
        $mail->addAddress($email);
        $mail->Subject = 'Your download: ' . $title;
        $mail->Body = "Your download links:\n\n" . implode("\n", $links) . "\n";
        $mail->send();
    } catch (Throwable $e) {
        return 'ERROR: ' . $mail->ErrorInfo;
    }
    return 'OK';
}
