#!/usr/bin/env bash
# Builds everything and runs every test. A Firebird server of its own
# (scripts/fbserver.sh) is started on 127.0.0.1 for the tests labelled
# "server", unless CORVANE_SERVER_TESTS=0. When that server cannot start, the
# tests go on and CTest shows those entries as skipped, with the reason said at
# the end; with CI=true the server must start (CORVANE_SERVER_TESTS=0 does not
# apply) and the command fails when it does not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BUILD_DIR:-$root/build}
# Absolute paths: the tests run from inside the build folder, and the server
# is stopped from there at the end, so a relative one would name another.
build=$(realpath -m -- "$build")
export CORVANE_BUILD_DIR=$build
if [ -n "${CORVANE_FBSERVER_STATE:-}" ]; then
  CORVANE_FBSERVER_STATE=$(realpath -m -- "$CORVANE_FBSERVER_STATE")
  export CORVANE_FBSERVER_STATE
fi
"$root/scripts/deps.sh" --tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
ci=0
[ "${CI:-}" = "true" ] && ci=1
skipped=
if [ "$ci" = 1 ] || [ "${CORVANE_SERVER_TESTS:-1}" != "0" ]; then
  export CORVANE_TEST_USER=${CORVANE_TEST_USER:-CORVANE_TEST}
  export CORVANE_TEST_PASSWORD=${CORVANE_TEST_PASSWORD:-corvane-test-pw}
  trap '"$root/scripts/fbserver.sh" stop' EXIT
  log=$(mktemp)
  # the host, with the port when a server of the machine holds 3050
  started=0
  CORVANE_TEST_SERVER=$("$root/scripts/fbserver.sh" start 2>"$log") && started=1
  cat "$log" >&2
  why=$(grep -v '^$' "$log" | tail -n 3 | paste -sd ' ' || true)
  rm -f "$log"
  if [ "$started" = 1 ]; then
    export CORVANE_TEST_SERVER
  elif [ "$ci" = 1 ]; then
    exit 1
  else
    skipped="the Firebird server did not start: $why"
    unset CORVANE_TEST_SERVER
  fi
elif [ -z "${CORVANE_TEST_SERVER:-}" ]; then
  skipped="CORVANE_SERVER_TESTS=0"
fi
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j4 --timeout 600 || status=$?
if [ -n "$skipped" ]; then
  echo "The tests labelled \"server\" were skipped ($skipped)."
fi
exit "$status"
