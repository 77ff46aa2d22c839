#!/usr/bin/env bash
# Builds the page, serves it on a free port of this machine, and plays it end
# to end in headless Chromium (web/test, Playwright), then the same page tests
# in headless Firefox (Debian's firefox-esr through WebDriver BiDi,
# puppeteer-core); the app's own test (its service worker offline, the full
# screen) runs in Chromium only. Exits non-zero when a test fails. Needs no
# terminal and no standard input, so CI can run it. Installs Chromium and
# Firefox (and npm, when there is none) the way setup.sh installs packages;
# the tests' own npm packages come from web/test/package-lock.json.
# Screenshots are kept in build/web-artifacts, out of the site.
set -euo pipefail
exec </dev/null
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build/web
artifacts=$top/build/web-artifacts
"$top/scripts/web-build.sh" "$out"

packages=(chromium firefox-esr)
command -v npm >/dev/null || packages+=(npm)
"$top/scripts/setup.sh" "${packages[@]}"

testdir=$top/web/test
if [ ! -f "$testdir/node_modules/playwright-core/package.json" ] ||
    [ ! -f "$testdir/node_modules/puppeteer-core/package.json" ] ||
    [ "$testdir/package-lock.json" -nt "$testdir/node_modules/.package-lock.json" ]; then
    (cd "$testdir" && npm ci --no-audit --no-fund --loglevel=error)
fi

# A free port, and the server on it; another port if someone took it first.
server=""
stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
}
trap stop_server EXIT
serverlog=$(mktemp)
for attempt in 1 2 3; do
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port" >"$serverlog" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break 2; fi
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    stop_server
    server=""
done
if [ -z "$server" ]; then
    cat "$serverlog" >&2
    echo "web-test: the page could not be served" >&2
    exit 1
fi

rm -rf "$artifacts" "$out/artifacts"
mkdir -p "$artifacts"
status=0
for browser in chromium firefox; do
    tests=(e2e.test.js page.test.js)
    [ "$browser" = chromium ] && tests+=(app.test.js)
    tests+=(a11y.test.js a11y-audit.test.js)
    echo "web-test: $browser"
    (cd "$testdir" && KALMIR_WEB_URL="http://127.0.0.1:$port/" KALMIR_ARTIFACTS="$artifacts" \
        KALMIR_BROWSER=$browser CHROMIUM=${CHROMIUM:-/usr/bin/chromium} FIREFOX=${FIREFOX:-/usr/bin/firefox-esr} \
        timeout 300 node --test "${tests[@]}") || status=$?
done
rm -f "$serverlog"
if [ "$status" -ne 0 ]; then
    echo "web-test: FAILED (status $status); screenshots in $artifacts" >&2
    exit "$status"
fi
echo "web-test: passed; screenshots in $artifacts"
