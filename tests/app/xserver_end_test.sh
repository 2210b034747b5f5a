#!/usr/bin/env bash
# The program under an X server of its own, and the end of a desktop session:
# a signal (Ctrl+C under xvfb-run, or the TERM a logout sends) that comes to
# the program and to its X server at the same moment. Whichever the program
# meets first, the signal or the broken connection (on which the windowing
# code exits at once), it must be gone within seconds, with the status of
# one of the two (0 or 1), and the next start on the same installation must
# reach its main window. Each try repeats that, in enough tries to catch a
# fault that shows once in four every time.
# usage: xserver_end_test.sh <corvane> <mkfdb> <source folder> [tries of each signal at the main window]
set -euo pipefail
corvane=$1 mkfdb=$2 root=$3 tries=${4:-32}
# Tries run side by side, each worker with an installation of its own (the
# engine in-process lets one program at a time use a database).
workers=4
limit=20
dir=$(mktemp -d)
cleanup() {
  # whatever a worker left running: its program, its X server
  pkill -KILL -f "^$dir/" 2>/dev/null || true
  jobs -p | xargs -r kill -KILL 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
# shellcheck source=amostra.sh
. "$root/tests/app/amostra.sh"
export HOME="$dir"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
amostra_motor >/dev/null
amostra_base amostra >/dev/null
# the main window cannot read the client's name when it shows: an error
# message over the window
amostra_base semnome "ALTER TABLE CADCLI DROP CLNT1;" >/dev/null
# a copy in the test's folder, so that the clean-up finds every one left
cp "$(command -v Xvfb)" "$dir/Xvfb"

# inicia <installation>: an X server and the program on it, whose output
# goes to <installation>/out.log; sets xpid, pid and DISPLAY. Fails when the
# server does not come up.
inicia() {
  local inst=$1 disp=$1/display
  rm -f "$disp"
  "$dir/Xvfb" -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$disp" > "$inst/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 1 300); do
    [ -s "$disp" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$disp" ]; then
    echo "the X server did not start:"
    cat "$inst/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(cat "$disp")"
  FIREBIRD_LOCK="$inst/lock" "$inst/corvane" corvane usuario > "$inst/out.log" 2>&1 &
  pid=$!
}

# pronto <pid>: true once the program shows a window and waits in the loop
# of the moment (its main window's, or a message's over it); false when it
# ended or did not within 60 s
pronto() {
  local seen=0
  for _ in $(seq 1 600); do
    kill -0 "$1" 2>/dev/null || return 1
    if aguardando "$1" && [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]; then
      seen=$((seen + 1))
      [ "$seen" -ge 2 ] && return 0
    else
      seen=0
    fi
    sleep 0.1
  done
  return 1
}

# abre <installation>: inicia and pronto. A program that could not connect
# to an X server that said it was ready (a rare fault of servers started and
# ended side by side, not of the program) starts again on a new one.
abre() {
  for _ in 1 2 3; do
    inicia "$1" >> "$report" || return 1
    pronto "$pid" && return 0
    grep -q 'could not connect to display' "$1/out.log" || return 1
    encerra
    echo "(worker $n, try $try: the program could not connect to its new X server; a new one)" >> "$report"
  done
  return 1
}

# encerra: kills what is left of a failed try, its program and its X server
encerra() {
  kill -KILL "$pid" "$xpid" 2>/dev/null || true
  wait "$pid" "$xpid" 2>/dev/null || true
}

# worker <n> <list of "moment|year database|signal">: each try on the
# worker's installation, one after another; writes FAIL lines and, at the
# end, "ok <tries> <ended with 0> <ended with 1>" to its report
worker() {
  local n=$1 inst=$dir/w$1 report=$dir/w$1.report try=0 moment banco sig status ends=(0 0)
  shift
  for c in "$@"; do
    IFS='|' read -r moment banco sig <<< "$c"
    try=$((try + 1))
    amostra_instala "$inst" "$banco"
    if ! abre "$inst"; then
      echo "FAIL try $n.$try, $moment: the program ended or showed no window within 60 s" >> "$report"
      cat "$inst/out.log" >> "$report"
      encerra
      return 0
    fi
    kill -s "$sig" "$pid" "$xpid"
    for _ in $(seq 1 $((limit * 10))); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "FAIL try $n.$try, $moment: SIG$sig to the program and its X server left it running after $limit s" >> "$report"
      encerra
      return 0
    fi
    status=0
    wait "$pid" || status=$?
    wait "$xpid" 2>/dev/null || true
    if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
      echo "FAIL try $n.$try, $moment: SIG$sig to the program and its X server, exit status $status" >> "$report"
      cat "$inst/out.log" >> "$report"
      return 0
    fi
    ends[status]=$((ends[status] + 1))
  done
  # the last try's end, too, lets the program start again
  amostra_instala "$inst" amostra
  if ! abre "$inst"; then
    echo "FAIL worker $n: no main window after the last try" >> "$report"
    cat "$inst/out.log" >> "$report"
    encerra
    return 0
  fi
  encerra
  echo "ok $try ${ends[0]} ${ends[1]}" >> "$report"
}

# moment | year database | share of the tries; each with both signals
moments=(
  "the main window, idle|amostra|1"
  "an error message over the main window|semnome|8"
)
all=()
for m in "${moments[@]}"; do
  IFS='|' read -r moment banco share <<< "$m"
  for sig in INT TERM; do
    for _ in $(seq 1 $(((tries + share - 1) / share))); do all+=("$moment|$banco|$sig"); done
  done
done
# dealt round the workers, so that each meets every moment and signal
for w in $(seq 1 $workers); do
  share=()
  for i in "${!all[@]}"; do
    [ $((i % workers)) -eq $((w - 1)) ] && share+=("${all[$i]}")
  done
  : > "$dir/w$w.report"
  worker "$w" "${share[@]}" &
done
wait
failed=0 done=0 zero=0 one=0
for w in $(seq 1 $workers); do
  if grep -q '^ok ' "$dir/w$w.report"; then
    read -r _ t z o < <(grep '^ok ' "$dir/w$w.report")
    done=$((done + t)) zero=$((zero + z)) one=$((one + o))
  else
    failed=1
  fi
  grep -v '^ok ' "$dir/w$w.report" || true
done
if [ "$failed" = 0 ]; then
  echo "ok   $done tries: each ended within $limit s ($zero by the signal, status 0; $one by the X server's end, status 1), and the program started again after each"
fi
exit "$failed"
