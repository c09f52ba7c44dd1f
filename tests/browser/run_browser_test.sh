#!/usr/bin/env bash
# The browser test as CTest runs it: builds the page with scripts/web (quick when nothing
# changed), then plays it in headless Chromium (browser_test.mjs).
#   run_browser_test.sh PRINT_SAVE_RECORDS
# Exits 77 (skipped) without Chromium or without scripts/web. BEATSKATE_BROWSER_SCREENSHOT=FILE keeps a screenshot.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
if ! command -v chromium >/dev/null; then
  echo "browser test skipped: no chromium on PATH (scripts/setup installs it)"; exit 77
fi
if [ ! -x "$repo/scripts/web" ]; then
  echo "browser test skipped: this tree has no scripts/web to build the page"; exit 77
fi
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  echo "browser test: playwright-core is missing from $here/node_modules: run scripts/setup"; exit 1
fi
log="$repo/build/web-build.log"
mkdir -p "$repo/build"
start=$(date +%s)
if ! "$repo/scripts/web" >"$log" 2>&1; then
  tail -n 40 "$log"; echo "browser test: scripts/web failed (whole log: $log)"; exit 1
fi
echo "browser test: scripts/web took $(( $(date +%s) - start )) s"
shot=()
[ -n "${BEATSKATE_BROWSER_SCREENSHOT:-}" ] && shot=(--screenshot "$BEATSKATE_BROWSER_SCREENSHOT")
exec node "$here/browser_test.mjs" --root "$repo/build/web" --records "$1" "${shot[@]}"
