#!/usr/bin/env bash
# Installs what is missing, builds, and opens the demo site document in vantory-host; extra
# arguments are passed to vantory-host.
# Without a display it publishes the site (the demo, or the .vsite file given first) into
# build/demo-site instead and serves it with php's built-in web server on 127.0.0.1, port
# $PORT (8080 unless set) or the next free one after it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/App/vantory-host "${@:-examples/demo.vsite}"
fi

document=examples/demo.vsite
if [ $# -gt 0 ] && [[ "$1" == *.vsite ]]; then document="$1"; fi
echo "No display to open the editor on: publishing $document and serving it with php -S instead."
port="${PORT:-8080}"
while php -r 'exit(@fsockopen("127.0.0.1", (int)$argv[1]) ? 0 : 1);' "$port"; do
  port=$((port + 1))
done
address="http://127.0.0.1:$port/"
site=build/demo-site
rm -rf -- "$site"
build/App/vantory-host publish "$document" --out "$site" --base "$address"
shop=$(cd "$site" && find . -name index.php -not -path './rw_common/*' | sed 's|^\./||' | sort | head -n 1)
echo
echo "Open ${address}${shop:-} in a browser (Ctrl+C stops the server)."
exec php -S "127.0.0.1:$port" -t "$site"
