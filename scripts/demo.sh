#!/usr/bin/env bash
# Builds both modules.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
echo "modules: $root/build/modules/"
