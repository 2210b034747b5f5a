#!/usr/bin/env bash
# The program itself on a copy of the sample installation: a kill (SIGTERM)
# or Ctrl+C (SIGINT) ends it with status 0, through the same road as "Sair"
# (the databases detached by the program, not shut down under it).
# usage: terminate_test.sh <corvane> <mkfdb> <source folder>
set -euo pipefail
corvane=$1 mkfdb=$2 root=$3
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/ARQ2024" "$dir/TABDEF" "$dir/lock"
export FIREBIRD_LOCK="$dir/lock" QT_QPA_PLATFORM=offscreen HOME="$dir"
sed "s|@DEMO_DIR@|$dir|g" "$root/demo/Tavrik.INI" > "$dir/Tavrik.INI"
"$mkfdb" "$dir/ARQ2024/Tavrik2024.FDB" NONE "$root/tests/fixtures/accounting.sql" "$root/demo/accounting_data.sql"
"$mkfdb" "$dir/TABDEF/TCE_PCASP.FDB" WIN1252 "$root/tests/fixtures/pcasp.sql" "$root/demo/pcasp_data.sql"
cp "$corvane" "$dir/corvane"

# True once the program of process $1 handles the signals itself. Its
# handlers go in right before it creates the main window, right after a pipe
# of its own (the only pipe it opens), with nothing between the two that
# could sleep: once that pipe is there and the main thread sleeps, the
# handlers are in, and a signal is handled by the event loop however slow
# the machine. (The database engine installs handlers of its own earlier, so
# the mask of caught signals tells nothing.) Pipes this script holds (ctest
# hands some down) are the program's too, by inheritance: only a pipe not
# among them counts.
inherited=" $(for f in /proc/$$/fd/*; do readlink "$f"; done 2>/dev/null | grep '^pipe:' | tr '\n' ' ') "
ready() {
  local f target state pipe=
  for f in /proc/"$1"/fd/*; do
    target=$(readlink "$f" 2>/dev/null) || continue
    case $target in pipe:*) [[ $inherited == *" $target "* ]] || pipe=1 ;; esac
  done
  [ -n "$pipe" ] || return 1
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ "$state" = S ]
}

for sig in TERM INT; do
  "$dir/corvane" corvane usuario > "$dir/out.log" 2>&1 &
  pid=$!
  ready=
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    if ready "$pid"; then ready=1; break; fi
    sleep 0.1
  done
  kill -0 "$pid" || { echo "the program ended before SIG$sig:"; cat "$dir/out.log"; exit 1; }
  [ -n "$ready" ] || { echo "the program did not get ready within 60 s:"; cat "$dir/out.log"; exit 1; }
  kill -s "$sig" "$pid"
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIG$sig did not end the program within 60 s"
    exit 1
  fi
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || { echo "SIG$sig: exit status $status"; cat "$dir/out.log"; exit 1; }
  echo "SIG$sig: ended with status 0"
done
