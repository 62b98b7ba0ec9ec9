#!/usr/bin/env python3
"""Presigns an Amazon S3 GET address (signature version 4, query string), written from Amazon's
description of the signing steps and nothing else, so that a test can check the shop's back end
against it.

Reads one JSON object from standard input: bucket, region, key, accessKey, secretKey, amzDate
("YYYYMMDDTHHMMSSZ") and expires (seconds). Prints the address.
"""

import hashlib
import hmac
import json
import sys
import urllib.parse


def uri_encode(text, keep_slash):
    # Every byte but the unreserved characters is percent-encoded with upper-case hex.
    safe = "-._~" + ("/" if keep_slash else "")
    return urllib.parse.quote(text, safe=safe)


def presign(request):
    bucket, region = request["bucket"], request["region"]
    amz_date = request["amzDate"]
    day = amz_date[:8]
    host = (f"{bucket}.s3.amazonaws.com" if region == "us-east-1"
            else f"{bucket}.s3.{region}.amazonaws.com")
    scope = f"{day}/{region}/s3/aws4_request"
    path = "/" + uri_encode(request["key"].lstrip("/"), keep_slash=True)
    query = {
        "X-Amz-Algorithm": "AWS4-HMAC-SHA256",
        "X-Amz-Credential": f"{request['accessKey']}/{scope}",
        "X-Amz-Date": amz_date,
        "X-Amz-Expires": str(request["expires"]),
        "X-Amz-SignedHeaders": "host",
    }
    canonical_query = "&".join(
        f"{uri_encode(name, False)}={uri_encode(value, False)}" for name, value in sorted(query.items()))
    canonical_request = "\n".join(
        ["GET", path, canonical_query, f"host:{host}", "", "host", "UNSIGNED-PAYLOAD"])
    string_to_sign = "\n".join(
        ["AWS4-HMAC-SHA256", amz_date, scope, hashlib.sha256(canonical_request.encode()).hexdigest()])

    def sign(key, message):
        return hmac.new(key, message.encode(), hashlib.sha256).digest()

    key = ("AWS4" + request["secretKey"]).encode()
    for part in (day, region, "s3", "aws4_request"):
        key = sign(key, part)
    signature = hmac.new(key, string_to_sign.encode(), hashlib.sha256).hexdigest()
    return f"https://{host}{path}?{canonical_query}&X-Amz-Signature={signature}"


if __name__ == "__main__":
    print(presign(json.load(sys.stdin)))
