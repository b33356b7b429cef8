#!/usr/bin/env bash
# Installs the page tests' npm packages (puppeteer-core) from package-lock.json into node_modules,
# when they are missing or older than the lock. puppeteer-core downloads no browser: the tests
# drive Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v npm >/dev/null || { echo "npm is missing: tools/web/build-deps.sh installs it"; exit 1; }
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
