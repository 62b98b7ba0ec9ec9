<?php
// PayPal payment notifications: the message is checked with PayPal before it is trusted.
declare(strict_types=1);

final class VantoryPayPal
{
    public static function checkoutUrl(bool $sandbox): string
    {
        return $sandbox ? 'https://www.sandbox.paypal.com/cgi-bin/webscr' : 'https://www.paypal.com/cgi-bin/webscr';
    }

    /** True when PayPal confirms that the posted notification came from it. */
    public static function verifyNotification(string $rawPost, bool $sandbox): bool
    {
        $verifyUrl = $sandbox ? 'https://ipnpb.sandbox.paypal.com/cgi-bin/webscr'
                              : 'https://ipnpb.paypal.com/cgi-bin/webscr';
        $context = stream_context_create(['http' => [
            'method' => 'POST',
            'header' => "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n",
            'content' => 'cmd=_notify-validate&' . $rawPost,
            'timeout' => 30,
        ]]);
        $answer = @file_get_contents($verifyUrl, false, $context);
        return $answer !== false && trim($answer) === 'VERIFIED';
    }
}
