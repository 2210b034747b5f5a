#!/usr/bin/env bash
# The program itself on a copy of the sample installation: a kill (SIGTERM)
# or Ctrl+C (SIGINT) ends it at once with status 0, through the same road as
# "Sair" (the databases detached by the program, not shut down under it),
# whatever it is waiting for: a message of the start-up that nobody will
# press OK on, a message over the main window, or the user. The status does
# not show that road: the database engine's own handler, had it taken the
# signal, shuts the attachments down and passes the signal on to the
# program's, which then ends with 0 on dead connections. So the program runs
# with signal_witness preloaded, which writes down each handler the kernel
# called: none of a library's may be among them. (The program holds the
# signals back in every thread and waits for them in one of its own, so no
# handler needs to run at all; the program's own, put back after every
# attachment, is there for a thread that lets them through.)
# usage: terminate_test.sh <corvane> <mkfdb> <source folder> <signal_witness>
set -euo pipefail
corvane=$1 mkfdb=$2 root=$3 witness=$4
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# shellcheck source=amostra.sh
. "$root/tests/app/amostra.sh"
export QT_QPA_PLATFORM=offscreen HOME="$dir"
amostra_motor
amostra_base amostra
# the schema gate refuses it: its message comes after every attachment
amostra_base antiga "UPDATE VERSAO SET NROSCRIPT = 10973;"
# the main window cannot read the client's name when it shows: an error
# message over the window
amostra_base semnome "ALTER TABLE CADCLI DROP CLNT1;"
inst=$dir/inst
export FIREBIRD_LOCK="$inst/lock"
# In a build with AddressSanitizer its runtime wants to be the first library
# loaded, and refuses to start behind a preloaded one. The witness must come
# first, so that its sigaction sees the program's calls before the runtime's
# own wrapper of it does, and it replaces nothing else the runtime wraps: the
# order is meant, and the runtime is told so.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# The signals are held from the program's first lines, so once it waits in
# the loop of the moment under test a signal is handled by that loop however
# slow the machine.

# moment | year database | change to the configuration | signals
cases=(
  "the start-up's fatal message (no database of the year)|none||TERM INT"
  "the start-up's fatal message, no client library loaded|amostra|s#^DLL=.*#DLL=/nonexistent/libfbclient.so#|TERM"
  "the refusal of an old database|antiga||TERM"
  "an error message over the main window|semnome||TERM"
  "the main window, idle between runs|amostra||TERM INT"
)
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r moment banco config sinais <<< "$c"
  for sig in $sinais; do
    amostra_instala "$inst" "$banco" "$config"
    rm -f "$dir/sinais.log"
    LD_PRELOAD="$witness${LD_PRELOAD:+:$LD_PRELOAD}" SIGNAL_WITNESS_LOG="$dir/sinais.log" \
      "$inst/corvane" corvane usuario > "$dir/out.log" 2>&1 &
    pid=$!
    ready= seen=0
    for _ in $(seq 1 600); do
      kill -0 "$pid" 2>/dev/null || break
      if aguardando "$pid"; then
        seen=$((seen + 1))
        if [ "$seen" -ge 2 ]; then ready=1; break; fi
      else
        seen=0
      fi
      sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null || [ -z "$ready" ]; then
      echo "FAIL $moment, SIG$sig: the program ended or did not wait within 60 s:"
      cat "$dir/out.log"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      pid= failed=1
      continue
    fi
    kill -s "$sig" "$pid"
    for _ in $(seq 1 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "FAIL $moment: SIG$sig did not end the program within 30 s"
      kill -KILL "$pid"
      wait "$pid" 2>/dev/null || true
      pid= failed=1
      continue
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    taken=$(cat "$dir/sinais.log" 2>/dev/null) || taken=
    if [ "$status" -ne 0 ]; then
      echo "FAIL $moment: SIG$sig, exit status $status"
      cat "$dir/out.log"
      failed=1
    elif [ -n "$(grep -v "^SIG$sig program\$" <<< "$taken")" ]; then
      echo "FAIL $moment: SIG$sig went to a library's handler; handlers the kernel called:"
      echo "$taken"
      failed=1
    else
      echo "ok   $moment: SIG$sig ended it with status 0"
    fi
  done
done
exit "$failed"
