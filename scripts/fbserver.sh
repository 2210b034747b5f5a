#!/usr/bin/env bash
# Starts (start) or stops (stop) a Firebird server of its own on 127.0.0.1 for
# the tests labelled "server", with a test user of its own. The server runs
# from a state folder of its own (configuration, security database, lock
# files): by default fbserver/ in the checkout's build folder
# ($CORVANE_BUILD_DIR, else build/), else $CORVANE_FBSERVER_STATE. So a
# Firebird server the machine already runs, or another checkout's, is neither
# touched nor stopped: when one of them holds port 3050, this one listens on
# the next free port. "start" prints the host the tests connect to
# ("127.0.0.1", or "127.0.0.1/<port>" on another port) and keeps it in
# $state/host; "stop" ends the server it started, by its process id, and
# nothing else. It removes and rewrites only what it makes in the state
# folder, so it refuses a folder holding anything else (a folder named by
# mistake keeps the user's files) and removes nothing there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=${CORVANE_FBSERVER_STATE:-${CORVANE_BUILD_DIR:-$(dirname "$here")/build}/fbserver}
# the server finds its root, lock files and security database by this path
# from its own working folder
case "$state" in
/*) ;;
*) state=$PWD/$state ;;
esac
user=${CORVANE_TEST_USER:-CORVANE_TEST}
password=${CORVANE_TEST_PASSWORD:-corvane-test-pw}

# the installed server's root (empty when it is not installed)
installed_root() {
  local engine
  engine=$(dpkg -L firebird3.0-server-core 2>/dev/null | grep -m1 '/plugins/libEngine12.so$') || return 0
  dirname "$(dirname "$engine")"
}

# Prints the first thing in the state folder that this script did not make
# there, and nothing when the folder (or its absence) is its own: root/ (a
# copy of the installed root, with the configuration and the log the server
# writes there), lock/ (the engine's lock files, all named fb*), the security
# database, the server's log, pid and host. Each thing counts with its kind
# (file, folder, link), so a link where the script makes a file or a folder
# is foreign: the script would write through it.
foreign() {
  local entry fbroot
  [ -e "$state" ] || [ -L "$state" ] || return 0
  if [ -L "$state" ] || [ ! -d "$state" ]; then
    echo "$state"
    return 0
  fi
  # "<kind> <path in the folder>", as find prints them
  local -A made=([d root]=1 [d lock]=1 [f security3.fdb]=1 [f server.log]=1 [f pid]=1 [f host]=1
    [f root/firebird.conf]=1 [f root/firebird.log]=1)
  fbroot=$(installed_root)
  if [ -n "$fbroot" ]; then
    while IFS= read -r -d '' entry; do made[$entry]=1; done < <(find "$fbroot" -mindepth 1 -printf '%y root/%P\0')
  fi
  # a folder comes before what it holds, so a lock file name inside a
  # folder of somebody else's never passes
  while IFS= read -r -d '' entry; do
    case "$entry" in "f lock/fb"*) continue ;; esac
    [ -n "${made[$entry]:-}" ] || { echo "$state/${entry#* }"; return 0; }
  done < <(find "$state" -mindepth 1 -printf '%y %P\0')
  return 0
}

# Says that the state folder holds $1, which the script did not make, and
# then $2 (by default, that nothing was removed and what to do).
refusal() {
  {
    echo "$state is not a state folder of this script: it holds $1, which the script did not make."
    echo "${2-Nothing in it was removed. Name a folder of its own (CORVANE_FBSERVER_STATE), or empty this one.}"
  } >&2
}

# Ends the script, removing nothing, when the state folder holds anything
# it did not make.
own_state_or_refuse() {
  local what
  what=$(foreign)
  [ -z "$what" ] && return 0
  refusal "$what"
  exit 1
}

port_taken() { (echo > "/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# true while the process $1 listens on 127.0.0.1:$2 (not merely someone)
listens() {
  local inode
  for inode in $(awk -v port="$(printf ':%04X' "$2")" '$4 == "0A" && substr($2, length($2) - 4) == port { print $10 }' /proc/net/tcp); do
    [ -n "$(find "/proc/$1/fd" -lname "socket:\\[$inode\\]" 2>/dev/null | head -n 1)" ] && return 0
  done
  return 1
}

# true while the process $1 is alive (a zombie counts as ended)
alive() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

# Ends the server this script started from the state folder, found by its
# pid file, and removes that file and the host; with "keep", removes
# nothing. $stopped is then the process id it ended, else empty.
stop_own() {
  stopped=
  if [ -f "$state/pid" ]; then
    pid=$(cat "$state/pid")
    # only while that process is still the server this script started
    if [[ "$pid" =~ ^[0-9]+$ ]] && [ -r "/proc/$pid/environ" ] &&
      grep -qzxF "FIREBIRD=$state/root" "/proc/$pid/environ" 2>/dev/null; then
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
      stopped=$pid
    fi
    [ "${1:-}" = keep ] || rm -f "$state/pid" "$state/host"
  fi
}

case "${1:-}" in
start)
  "$here/deps.sh" --server >&2
  own_state_or_refuse
  stop_own

  # the server's own root: a copy of the installed one (the engine does not
  # find its character sets through links), with a configuration that names
  # its port and a security database of its own
  fbroot=$(installed_root)
  [ -n "$fbroot" ] || { echo "the Firebird server is not installed" >&2; exit 1; }
  rm -rf "$state/root" "$state/lock" "$state/security3.fdb"
  mkdir -p "$state/root" "$state/lock"
  cp -r "$fbroot"/. "$state/root/"
  configure() {
    # the installed configuration can be a link: never written through
    rm -f "$state/root/firebird.conf"
    {
      cat "$fbroot/firebird.conf"
      echo "RemoteServicePort = $1"
      echo "RemoteBindAddress = 127.0.0.1"
      echo "SecurityDatabase = $state/security3.fdb"
    } > "$state/root/firebird.conf"
  }
  configure 3050
  export FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock"

  # the test user, created through the embedded engine before the server
  # takes the security database
  {
    printf "create database '%s' user SYSDBA;\n" "${state//\'/\'\'}/security3.fdb"
    printf "create or alter user %s password '%s' using plugin Srp;\ncommit;\n" "$user" "$password"
    printf "grant create database to user %s;\ncommit;\n" "$user"
  } | isql-fb -q -user SYSDBA >/dev/null

  # A port found free can be taken before this server binds it (another
  # checkout starting its own at the same moment); the server then keeps
  # running without listening, and the port answers for the other one. So
  # the server counts as started only once it is the one listening; else it
  # is stopped and started again on the next free port.
  port=3050
  while :; do
    while port_taken "$port"; do
      port=$((port + 1))
      [ "$port" -le 3099 ] || { echo "no free port between 3050 and 3099" >&2; exit 1; }
    done
    configure "$port"
    nohup /usr/sbin/firebird > "$state/server.log" 2>&1 &
    pid=$!
    echo "$pid" > "$state/pid"
    for _ in $(seq 1 50); do
      alive "$pid" || break
      # listens is asked after port_taken: this server, once listening, stays so
      if port_taken "$port"; then
        if listens "$pid" "$port"; then
          host=127.0.0.1
          [ "$port" -eq 3050 ] || host="127.0.0.1/$port"
          echo "$host" > "$state/host"
          echo "firebird server on 127.0.0.1:$port" >&2
          echo "$host"
          exit 0
        fi
        break
      fi
      sleep 0.2
    done
    if alive "$pid" && port_taken "$port"; then
      echo "127.0.0.1:$port was taken meanwhile; trying the next port" >&2
      stop_own
      continue
    fi
    echo "firebird server did not start; log:" >&2
    cat "$state/server.log" >&2 || true
    stop_own
    exit 1
  done
  ;;
stop)
  # Its server ends also from a folder that holds something foreign:
  # refused before that, the server would keep running, and with the folder
  # emptied as told, no pid file would be left to find it by.
  what=$(foreign)
  if [ -z "$what" ]; then
    stop_own
    exit 0
  fi
  if ! stop_own keep; then
    # its pid file is still the way to that server: no advice to empty the folder
    refusal "$what" "Nothing in it was removed."
  elif [ -n "$stopped" ]; then
    refusal "$what" "The firebird server it had started there (process $stopped) was stopped; nothing in it was removed. Name a folder of its own (CORVANE_FBSERVER_STATE), or empty this one."
  else
    refusal "$what"
  fi
  exit 1
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
