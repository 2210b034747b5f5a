#!/usr/bin/env bash
# Builds everything and runs every test. With CI=true (or CORVANE_SERVER_TESTS=1)
# a Firebird server is started on 127.0.0.1 for the tests labelled "server".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
server=0
if [ "${CI:-}" = "true" ] || [ "${CORVANE_SERVER_TESTS:-}" = "1" ]; then
  # the host, with the port when a server of the machine holds 3050
  CORVANE_TEST_SERVER=$("$root/scripts/fbserver.sh" start)
  export CORVANE_TEST_SERVER
  server=1
  export CORVANE_TEST_USER=${CORVANE_TEST_USER:-CORVANE_TEST}
  export CORVANE_TEST_PASSWORD=${CORVANE_TEST_PASSWORD:-corvane-test-pw}
  trap '"$root/scripts/fbserver.sh" stop' EXIT
fi
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 600
