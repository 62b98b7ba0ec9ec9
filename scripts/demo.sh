#!/usr/bin/env bash
# Installs what is missing, builds, and opens the demo site document in vantory-host.
# Extra arguments are passed to vantory-host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/App/vantory-host "${@:-examples/demo.vsite}"
