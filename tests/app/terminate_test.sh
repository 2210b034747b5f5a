#!/usr/bin/env bash
# The program itself on a copy of the sample installation: a kill (SIGTERM)
# or Ctrl+C (SIGINT) ends it at once with status 0, through the same road as
# "Sair" (the databases detached by the program, not shut down under it),
# whatever it is waiting for: a message of the start-up that nobody will
# press OK on, a message over the main window, or the user. The status does
# not show that road: the database engine's own handler, in force when the
# program has not taken the signals back after an attachment, shuts the
# attachments down and passes the signal on to the program's, which then
# ends with 0 on dead connections. So the program runs with signal_witness
# preloaded, which writes down whose handler the kernel called: it must be
# the program's own.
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
mkdir -p "$dir/ARQ2024" "$dir/TABDEF" "$dir/lock" "$dir/bases" "$dir/firebird"
export FIREBIRD_LOCK="$dir/lock" QT_QPA_PLATFORM=offscreen HOME="$dir"
# The sample's databases are opened in-process. One the engine cannot open
# so (the year's, when missing) the client library's default configuration
# offers to a Firebird server on 127.0.0.1:3050, when one listens there (the
# test command starts one for the server tests): that attachment can wait on
# the network for seconds, which looks like the program waiting for its user
# while the engine's handlers are still in. A root of the engine's own here,
# whose configuration names the in-process engine alone, keeps the program
# off any server (a copy: the engine does not find its character sets
# through links).
fbroot=$(dirname "$(dpkg -L firebird3.0-server-core | grep -m1 '/plugins/libEngine12.so$')")
fbroot=$(dirname "$fbroot")
cp -r "$fbroot"/. "$dir/firebird/"
rm -f "$dir/firebird/firebird.conf"
{
  cat "$fbroot/firebird.conf"
  echo "Providers = Engine12"
} > "$dir/firebird/firebird.conf"
export FIREBIRD="$dir/firebird"
base() { # base <name> [extra SQL]: a year database, the sample's plus the SQL
  local sql=()
  if [ -n "${2:-}" ]; then
    printf '%s\n' "$2" > "$dir/bases/$1.sql"
    sql=("$dir/bases/$1.sql")
  fi
  "$mkfdb" "$dir/bases/$1.FDB" NONE "$root/tests/fixtures/accounting.sql" "$root/demo/accounting_data.sql" "${sql[@]}"
}
base amostra
# the schema gate refuses it: its message comes after every attachment
base antiga "UPDATE VERSAO SET NROSCRIPT = 10973;"
# the main window cannot read the client's name when it shows: an error
# message over the window
base semnome "ALTER TABLE CADCLI DROP CLNT1;"
"$mkfdb" "$dir/TABDEF/TCE_PCASP.FDB" WIN1252 "$root/tests/fixtures/pcasp.sql" "$root/demo/pcasp_data.sql"
cp "$corvane" "$dir/corvane"
# In a build with AddressSanitizer its runtime wants to be the first library
# loaded, and refuses to start behind a preloaded one. The witness must come
# first, so that its sigaction sees the program's calls before the runtime's
# own wrapper of it does, and it replaces nothing else the runtime wraps: the
# order is meant, and the runtime is told so.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Prepares the installation for one moment: the year database (none: no
# such database) and a change to the sample configuration (a sed script).
prepara() {
  rm -f "$dir/ARQ2024/Tavrik2024.FDB"
  [ "$1" = none ] || cp "$dir/bases/$1.FDB" "$dir/ARQ2024/Tavrik2024.FDB"
  sed -e "s|@DEMO_DIR@|$dir|g" -e "${2:-}" "$root/demo/Tavrik.INI" > "$dir/Tavrik.INI"
}

# True once the program of process $1 waits in an event loop: the loop of
# the message or of the main window of the moment under test, since nothing
# before it runs one. Its signal handlers are in from its first lines and
# are put back after each attachment (the database engine puts its own in
# at its first), so then a signal is handled by that loop however slow the
# machine. The main thread must sleep, in poll where the kernel names what it
# waits for, at two looks in a row (a wait inside an attachment is short).
waiting() {
  local state wchan
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ "$state" = S ] || return 1
  wchan=$(cat "/proc/$1/wchan" 2>/dev/null) || wchan=
  case $wchan in "" | 0 | *poll*) return 0 ;; *) return 1 ;; esac
}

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
    prepara "$banco" "$config"
    rm -f "$dir/sinais.log"
    LD_PRELOAD="$witness${LD_PRELOAD:+:$LD_PRELOAD}" SIGNAL_WITNESS_LOG="$dir/sinais.log" \
      "$dir/corvane" corvane usuario > "$dir/out.log" 2>&1 &
    pid=$!
    ready= seen=0
    for _ in $(seq 1 600); do
      kill -0 "$pid" 2>/dev/null || break
      if waiting "$pid"; then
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
    elif [ "$taken" != "SIG$sig program" ]; then
      echo "FAIL $moment: SIG$sig was not taken by the program's own handler; handlers the kernel called:"
      echo "${taken:-(none the witness put in)}"
      failed=1
    else
      echo "ok   $moment: SIG$sig ended it with status 0"
    fi
  done
done
exit "$failed"
