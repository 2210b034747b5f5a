#!/usr/bin/env bash
# Starts (start) or stops (stop) a Firebird server on 127.0.0.1:3050 for the
# tests labelled "server", with a test user of its own. The user is created
# through the embedded engine before the server takes the security database.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=${CORVANE_FBSERVER_STATE:-/tmp/corvane-fbserver}
user=${CORVANE_TEST_USER:-CORVANE_TEST}
password=${CORVANE_TEST_PASSWORD:-corvane-test-pw}
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"

case "${1:-}" in
start)
  "$here/deps.sh" --server
  mkdir -p "$state"
  # a server the package may have started is stopped: ours runs in the foreground
  $SUDO pkill -x firebird 2>/dev/null || true
  $SUDO pkill -x fbguard 2>/dev/null || true
  sleep 1
  sec=$(dpkg -L firebird3.0-server-core firebird3.0-common 2>/dev/null | grep -m1 'security3.fdb$' || true)
  [ -n "$sec" ] || sec=/var/lib/firebird/3.0/system/security3.fdb
  printf "create or alter user %s password '%s' using plugin Srp;\ncommit;\ngrant create database to user %s;\ncommit;\n" "$user" "$password" "$user" \
    | $SUDO env FIREBIRD_LOCK="$state/lock" sh -c "mkdir -p '$state/lock' && isql-fb -q -user SYSDBA '$sec'" >/dev/null
  $SUDO sh -c "nohup /usr/sbin/firebird > '$state/server.log' 2>&1 & echo \$! > '$state/pid'"
  for _ in $(seq 1 50); do
    (echo > /dev/tcp/127.0.0.1/3050) 2>/dev/null && { echo "firebird server on 127.0.0.1:3050"; exit 0; }
    sleep 0.2
  done
  echo "firebird server did not start; log:" >&2
  cat "$state/server.log" >&2 || true
  exit 1
  ;;
stop)
  if [ -f "$state/pid" ]; then
    $SUDO kill "$(cat "$state/pid")" 2>/dev/null || true
    rm -f "$state/pid"
  fi
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
