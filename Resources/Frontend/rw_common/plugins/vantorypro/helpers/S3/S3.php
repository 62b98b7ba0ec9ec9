<?php
// Time-limited download addresses for files in Amazon S3 (signature version 4, query string).
declare(strict_types=1);

final class VantoryS3
{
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
            'X-Amz-Expires' => (string) min(604800, max(1, $lifetime)),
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

    /** Links for every file chosen for a digital version ("sources" → "AWS" → "buckets"). */
    public static function linksForDelivery(array $delivery, string $accessKey, string $secretKey,
                                            string $region, int $lifetime): array
    {
        $buckets = $delivery['sources']['AWS']['buckets'] ?? [];
        $links = [];
        foreach (is_array($buckets) ? $buckets : [] as $bucket) {
            if (!is_array($bucket)) {
                continue;
            }
            $name = (string) ($bucket['name'] ?? $bucket['bucket'] ?? '');
            $files = $bucket['files'] ?? $bucket['keys'] ?? [];
            foreach (is_array($files) ? $files : [] as $file) {
                $key = is_array($file) ? (string) ($file['key'] ?? '') : (string) $file;
                if ($name !== '' && $key !== '') {
                    $links[] = self::presignedUrl($name, $key, $accessKey, $secretKey, $region, $lifetime);
                }
            }
        }
        return $links;
    }
}
