<?php
// Time-limited download addresses for files in Amazon S3 (signature version 4, query string).
declare(strict_types=1);

final class VantoryS3
{
    /** What an empty setting stands for. */
    public const DEFAULT_REGION = 'us-east-1';
    public const DEFAULT_LIFETIME = 86400;
    /** The longest lifetime Amazon S3 takes for a signed address (seven days). */
    public const MAX_LIFETIME = 604800;

    /** Whether the text is an AWS region name ("us-east-1", "eu-central-1", "us-gov-west-1"). */
    public static function isRegion(string $region): bool
    {
        return preg_match('/^[a-z]{2}(-[a-z]+)+-[0-9]+$/', $region) === 1;
    }

    /** The lifetime in whole seconds, or null when the text is none Amazon S3 takes. */
    public static function lifetime(string $text): ?int
    {
        if (preg_match('/^[0-9]{1,7}$/', $text) !== 1) {
            return null;
        }
        $seconds = (int) $text;
        return $seconds >= 1 && $seconds <= self::MAX_LIFETIME ? $seconds : null;
    }

    public static function presignedUrl(string $bucket, string $key, string $accessKey, string $secretKey,
                                        string $region, int $lifetime, ?int $now = null): string
    {
        $now = $now ?? time();
        $date = gmdate('Ymd', $now);
        $stamp = gmdate('Ymd\THis\Z', $now);
        $host = $bucket . ($region === 'us-east-1' ? '.s3.amazonaws.com' : '.s3.' . $region . '.amazonaws.com');
        $path = '/' . str_replace('%2F', '/', rawurlencode(ltrim($key, '/')));
        $scope = $date . '/' . $region . '/s3/aws4_request';
        $query = [
            'X-Amz-Algorithm' => 'AWS4-HMAC-SHA256',
            'X-Amz-Credential' => $accessKey . '/' . $scope,
            'X-Amz-Date' => $stamp,
            'X-Amz-Expires' => (string) $lifetime,
            'X-Amz-SignedHeaders' => 'host',
        ];
        ksort($query);
        $canonicalQuery = http_build_query($query, '', '&', PHP_QUERY_RFC3986);
        $canonical = "GET\n" . $path . "\n" . $canonicalQuery . "\nhost:" . $host . "\n\nhost\nUNSIGNED-PAYLOAD";
        $toSign = "AWS4-HMAC-SHA256\n" . $stamp . "\n" . $scope . "\n" . hash('sha256', $canonical);
        $signingKey = hash_hmac('sha256', 'aws4_request',
            hash_hmac('sha256', 's3',
                hash_hmac('sha256', $region,
                    hash_hmac('sha256', $date, 'AWS4' . $secretKey, true), true), true), true);
        $signature = hash_hmac('sha256', $toSign, $signingKey);
        return 'https://' . $host . $path . '?' . $canonicalQuery . '&X-Amz-Signature=' . $signature;
    }

    /**
     * Links for every file chosen for a digital version ("sources" → "AWS" → "buckets"), each
     * signed for its bucket's region (the picker keeps it with the bucket; `$region` serves
     * buckets chosen without one). A region or lifetime that cannot be valid makes no link: the
     * reason goes to `$errors`.
     */
    public static function linksForDelivery(array $delivery, string $accessKey, string $secretKey,
                                            string $region, string $lifetime, array &$errors = []): array
    {
        $seconds = self::lifetime($lifetime);
        if ($seconds === null) {
            $errors[] = 'the download link lifetime "' . $lifetime . '" is not a whole number of seconds from 1 to '
                . self::MAX_LIFETIME;
            return [];
        }
        $buckets = $delivery['sources']['AWS']['buckets'] ?? [];
        $links = [];
        foreach (is_array($buckets) ? $buckets : [] as $bucket) {
            if (!is_array($bucket)) {
                continue;
            }
            $name = (string) ($bucket['name'] ?? $bucket['bucket'] ?? '');
            $files = $bucket['files'] ?? $bucket['keys'] ?? [];
            $bucketRegion = is_string($bucket['region'] ?? null) && $bucket['region'] !== '' ? $bucket['region'] : $region;
            foreach (is_array($files) ? $files : [] as $file) {
                $key = is_array($file) ? (string) ($file['key'] ?? '') : (string) $file;
                if ($name === '' || $key === '') {
                    continue;
                }
                if (!self::isRegion($bucketRegion)) {
                    $errors[] = 'the region "' . $bucketRegion . '" of bucket "' . $name . '" is not an AWS region';
                    break;
                }
                $links[] = self::presignedUrl($name, $key, $accessKey, $secretKey, $bucketRegion, $seconds);
            }
        }
        return $errors === [] ? $links : [];
    }
}
