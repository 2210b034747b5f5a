#!/usr/bin/env bash
# Two test servers side by side, as two checkouts start them: while the test
# command's own server runs, a second one started from another state folder
# (a path with spaces, as a build folder's can be) listens on a port of its
# own, and each host is answered by its own server; stopping the second
# leaves the first answering. A state folder that holds anything the script
# did not make (a folder of the user's, named by mistake) is refused by start
# and stop alike, and keeps all it holds; stop still ends the server it
# started from there. Skipped with the reason when no server is
# configured, as the other tests labelled "server".
# usage: fbserver_test.sh <source folder>
set -euo pipefail
root=$1
user=${CORVANE_TEST_USER:-CORVANE_TEST}
password=${CORVANE_TEST_PASSWORD:-corvane-test-pw}
if [ -z "${CORVANE_TEST_SERVER:-}" ]; then
  if [ "${CI:-}" = "true" ]; then
    echo "CI=true but CORVANE_TEST_SERVER is not set: the server tests must run"
    exit 1
  fi
  echo "no Firebird server configured (set CORVANE_TEST_SERVER or run with CI=true)"
  exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/corvane second server.XXXXXX")
export CORVANE_FBSERVER_STATE="$dir/state"
# stop refuses a folder left with a file of the user's in it, so the folder goes all the same
trap '"$root/scripts/fbserver.sh" stop || true; rm -rf "$dir"' EXIT
# the databases, written by whichever user the server runs as
chmod a+x "$dir"
mkdir -m 777 "$dir/db"

# server_pid <host> <name>: the process id of the server that answers at
# <host>, as it reports it to an attachment of a new database <name>
server_pid() {
  local out
  out=$(printf "create database '%s:%s' user '%s' password '%s';
select mon\$server_pid from mon\$attachments where mon\$attachment_id = current_connection;
drop database;\n" "$1" "$dir/db/$2.fdb" "$user" "$password" | isql-fb -q 2>&1) || true
  awk '/^ *[0-9]+ *$/ { print $1 }' <<<"$out"
  grep -q '^ *[0-9][0-9]* *$' <<<"$out" || echo "no answer at $1: $out" >&2
}
fail() { echo "$*"; exit 1; }

# refused <what the folder is>: start and stop each refuse $CORVANE_FBSERVER_STATE
# with a message, start no server, and leave every file of the folder as it was
refused() {
  local before after verb out
  before=$(cd "$CORVANE_FBSERVER_STATE" && find . -printf '%p %y %s %T@\n' | sort)
  for verb in start stop; do
    if out=$("$root/scripts/fbserver.sh" "$verb" 2>&1); then
      fail "$verb took $1 as its state folder: $out"
    fi
    grep -q 'is not a state folder of this script' <<<"$out" || fail "$verb on $1 said: $out"
  done
  after=$(cd "$CORVANE_FBSERVER_STATE" && find . -printf '%p %y %s %T@\n' | sort)
  [ "$before" = "$after" ] || fail "$1 changed: $(diff <(echo "$before") <(echo "$after"))"
}
export CORVANE_FBSERVER_STATE="$dir/user's folder"
mkdir -p "$CORVANE_FBSERVER_STATE/root" "$CORVANE_FBSERVER_STATE/lock"
echo notes > "$CORVANE_FBSERVER_STATE/root/notes.txt"
echo mine > "$CORVANE_FBSERVER_STATE/lock/mine.txt"
echo 1 > "$CORVANE_FBSERVER_STATE/pid"
refused "a folder whose root/ and lock/ hold the user's files"
rm -rf "$CORVANE_FBSERVER_STATE"/*
echo notes > "$CORVANE_FBSERVER_STATE/notes.txt"
refused "a folder holding a file of the user's"
rm -rf "$CORVANE_FBSERVER_STATE"/*
mkdir "$CORVANE_FBSERVER_STATE/elsewhere"
ln -s elsewhere "$CORVANE_FBSERVER_STATE/root"
refused "a folder whose root is a link"
rm -rf "$CORVANE_FBSERVER_STATE"
export CORVANE_FBSERVER_STATE="$dir/state"

first=$(server_pid "$CORVANE_TEST_SERVER" first)
[ -n "$first" ] || fail "the test command's server does not answer at $CORVANE_TEST_SERVER"
second_host=$("$root/scripts/fbserver.sh" start)
second=$(server_pid "$second_host" second)
[ "$second" = "$(cat "$CORVANE_FBSERVER_STATE/pid")" ] ||
  fail "at $second_host answers process '$second', not the second server $(cat "$CORVANE_FBSERVER_STATE/pid")"
[ "$(server_pid "$CORVANE_TEST_SERVER" first_again)" = "$first" ] ||
  fail "the first server ($first) no longer answers at $CORVANE_TEST_SERVER once the second runs"

# A file of the user's put in the folder while the second server runs: stop
# refuses the folder all the same, but ends that server first, and removes
# nothing (the server's own lock files aside); once the file is gone, stop
# takes the folder as its own again.
echo notes > "$CORVANE_FBSERVER_STATE/notes.txt"
before=$(cd "$CORVANE_FBSERVER_STATE" && find . -path ./lock -prune -o -print | sort)
if out=$("$root/scripts/fbserver.sh" stop 2>&1); then
  fail "stop took a folder holding notes.txt as its state folder: $out"
fi
grep -q 'is not a state folder of this script' <<<"$out" || fail "stop on a folder holding notes.txt said: $out"
if [ -d "/proc/$second" ] && ! grep -q '^State:.*Z' "/proc/$second/status" 2>/dev/null; then
  fail "the second server ($second) still runs after stop on its folder holding notes.txt: $out"
fi
after=$(cd "$CORVANE_FBSERVER_STATE" && find . -path ./lock -prune -o -print | sort)
gone=$(comm -23 <(echo "$before") <(echo "$after"))
[ -z "$gone" ] || fail "stop on a folder holding notes.txt removed: $gone"
rm "$CORVANE_FBSERVER_STATE/notes.txt"
"$root/scripts/fbserver.sh" stop
[ ! -e "$CORVANE_FBSERVER_STATE/pid" ] || fail "stop left the pid file of the stopped server"
[ "$(server_pid "$CORVANE_TEST_SERVER" first_after)" = "$first" ] ||
  fail "the first server ($first) no longer answers at $CORVANE_TEST_SERVER once the second stopped"
echo "server $first at $CORVANE_TEST_SERVER and server $second at $second_host"
