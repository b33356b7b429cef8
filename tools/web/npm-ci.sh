#!/usr/bin/env bash
# Installs the npm packages of a folder from its package-lock.json into its node_modules, when
# they are missing or older than the lock: the page tests' (puppeteer-core) at the top, by
# default, or Lighthouse's for make bench-web (tools/web/npm-ci.sh tools/web/lighthouse). Neither
# downloads a browser: both drive Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
cd "${1:-.}"
command -v npm >/dev/null || { echo "npm is missing: tools/web/build-deps.sh installs it"; exit 1; }
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
