#!/usr/bin/env bash
# Starts (start) or stops (stop) a Firebird server of its own on 127.0.0.1 for
# the tests labelled "server", with a test user of its own. The server runs
# from a folder of its own (configuration, security database, lock files), so
# a Firebird server the machine already runs is neither touched nor stopped:
# when that one holds port 3050, this one listens on the next free port.
# "start" prints the host the tests connect to ("127.0.0.1", or
# "127.0.0.1/<port>" on another port) and keeps it in $state/host; "stop" ends
# the server it started, by its process id, and nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=${CORVANE_FBSERVER_STATE:-/tmp/corvane-fbserver}
user=${CORVANE_TEST_USER:-CORVANE_TEST}
password=${CORVANE_TEST_PASSWORD:-corvane-test-pw}

port_taken() { (echo > "/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# true while the process $1 is alive (a zombie counts as ended)
alive() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

stop_own() {
  if [ -f "$state/pid" ]; then
    pid=$(cat "$state/pid")
    # only while that process is still the server this script started
    if [ -r "/proc/$pid/environ" ] && grep -qzx "FIREBIRD=$state/root" "/proc/$pid/environ"; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do alive "$pid" || break; sleep 0.1; done
      # a server that ignores TERM (an attachment whose client was killed
      # mid-transaction can keep it going) would hold its port for ever
      if alive "$pid"; then
        echo "firebird server $pid still running 10 s after TERM: sending KILL" >&2
        kill -KILL "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do alive "$pid" || break; sleep 0.1; done
        if alive "$pid"; then
          echo "firebird server $pid survived KILL; its pid file stays in $state" >&2
          return 1
        fi
      fi
    fi
    rm -f "$state/pid" "$state/host"
  fi
}

case "${1:-}" in
start)
  "$here/deps.sh" --server >&2
  stop_own
  port=3050
  while port_taken "$port"; do
    port=$((port + 1))
    [ "$port" -le 3099 ] || { echo "no free port between 3050 and 3099" >&2; exit 1; }
  done

  # the server's own root: a copy of the installed one (the engine does not
  # find its character sets through links), with a configuration that names
  # this port and a security database of its own
  fbroot=$(dirname "$(dpkg -L firebird3.0-server-core | grep -m1 '/plugins/libEngine12.so$')")
  fbroot=$(dirname "$fbroot")
  rm -rf "$state/root" "$state/lock" "$state/security3.fdb"
  mkdir -p "$state/root" "$state/lock"
  cp -r "$fbroot"/. "$state/root/"
  rm -f "$state/root/firebird.conf"
  {
    cat "$fbroot/firebird.conf"
    echo "RemoteServicePort = $port"
    echo "RemoteBindAddress = 127.0.0.1"
    echo "SecurityDatabase = $state/security3.fdb"
  } > "$state/root/firebird.conf"
  export FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock"

  # the test user, created through the embedded engine before the server
  # takes the security database
  {
    printf "create database '%s' user SYSDBA;\n" "$state/security3.fdb"
    printf "create or alter user %s password '%s' using plugin Srp;\ncommit;\n" "$user" "$password"
    printf "grant create database to user %s;\ncommit;\n" "$user"
  } | isql-fb -q -user SYSDBA >/dev/null
  nohup /usr/sbin/firebird > "$state/server.log" 2>&1 &
  echo $! > "$state/pid"
  host=127.0.0.1
  [ "$port" -eq 3050 ] || host="127.0.0.1/$port"
  for _ in $(seq 1 50); do
    if port_taken "$port"; then
      echo "$host" > "$state/host"
      echo "firebird server on 127.0.0.1:$port" >&2
      echo "$host"
      exit 0
    fi
    sleep 0.2
  done
  echo "firebird server did not start; log:" >&2
  cat "$state/server.log" >&2 || true
  stop_own
  exit 1
  ;;
stop)
  stop_own
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
