#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources, builds
# everything with warnings as errors and runs every test: once as built for
# players (the terminal tests need the real program), once more under
# AddressSanitizer and UndefinedBehaviorSanitizer (all but the terminal and
# sound tests, which would only measure the sanitizers' slowness); then a
# short fuzzing campaign and the browser build played in headless Chromium.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/setup.sh" test

# Every C++ source as .clang-format lays it out (in a git checkout).
if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
fi

cmake -S "$top" -B "$top/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALMIR_WERROR=ON >/dev/null
cmake --build "$top/build/test" -j"$jobs"
(cd "$top/build/test" && ctest --output-on-failure -j"$jobs")

cmake -S "$top" -B "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKALMIR_WERROR=ON -DKALMIR_SANITIZE=ON >/dev/null
cmake --build "$top/build/asan" -j"$jobs"
(cd "$top/build/asan" && ctest --output-on-failure -j"$jobs" -E '^(term|sound)\.')

"$top/scripts/fuzz.sh" "${KALMIR_FUZZ_SECONDS:-60}"

# The browser build, played end to end in headless Chromium.
"$top/scripts/web-test.sh"
