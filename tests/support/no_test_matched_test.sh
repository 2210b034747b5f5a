#!/usr/bin/env bash
# A test program whose filter names tests it does not hold fails, with a line
# that says so: a filter that matches no test (in every shard), an empty one
# (on the command line or in GTEST_FILTER) included, and a filter with one
# pattern that matches no test beside patterns that do. A pattern that
# matches only disabled tests matches none, unless they are to run. A shard
# the filter leaves empty, while another shard runs what it selects, passes;
# the filter on the command line counts, not a GTEST_FILTER beside it, and
# the run's report is its own. Listing its tests, or its help, still ends
# with 0.
# All of that is tried on the small program with disabled tests; of the real
# test programs, which share its main, only that they fail a filter matching
# nothing and list their tests under it, so that none of their tests runs.
# usage: no_test_matched_test.sh <program with disabled tests> <test program>...
set -uo pipefail
export QT_QPA_PLATFORM=offscreen
failed=0
# expect <statuses> <text> <command>...: fails unless the command ends with one
# of the statuses and its output holds the text
expect() {
  local statuses=$1 said=$2 out status
  shift 2
  out=$("$@" 2>&1)
  status=$?
  if ! grep -qw -- "$status" <<<"$statuses" || ! grep -qF -- "$said" <<<"$out"; then
    printf '%s\n' "$* ended with $status:" "$out"
    failed=1
  fi
}
none() { echo "no test matched the filter \"$1\""; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Filtro.Roda runs; Filtro.DISABLED_Desativado and DISABLED_Desativada.Roda are disabled
f=$1
shift
expect 1 "$(none 'Filtro.DISABLED_*')" "$f" '--gtest_filter=Filtro.DISABLED_*'
expect 1 'no test matched the pattern "DISABLED_Desativada.*"' "$f" '--gtest_filter=Filtro.Roda:DISABLED_Desativada.*'
expect 0 '' "$f" --gtest_also_run_disabled_tests '--gtest_filter=Filtro.Roda:DISABLED_Desativada.*'
expect 1 "$(none Nothing.Matches)" "$f" --gtest_filter=Nothing.Matches
expect 1 'no test matched the pattern "Nothing.Matches"' "$f" --gtest_filter=Filtro.Roda:Nothing.Matches
expect 1 "$(none Filtro.Roda-Filtro.Roda)" "$f" --gtest_filter=Filtro.Roda-Filtro.Roda
expect 1 "$(none '')" env GTEST_FILTER= "$f"
for listing in --gtest_list_tests --help; do
  expect 0 '' "$f" "$listing" --gtest_filter=Nothing.Matches
done

# the report file is the run's, not that of the listing its second pattern asks for
expect 0 '' env GTEST_OUTPUT="xml:$tmp/report.xml" "$f" --gtest_filter=Filtro.Roda:Filtro.Roda
grep -q '<testcase name="Roda".* status="run"' "$tmp/report.xml" ||
  { echo "the report of --gtest_filter=Filtro.Roda:Filtro.Roda is not the run's:"; cat "$tmp/report.xml"; failed=1; }

for index in 0 1 2 3; do
  shard=(env GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=$index)
  expect 0 '' "${shard[@]}" "$f" --gtest_filter=Filtro.Roda
  expect 0 '' "${shard[@]}" GTEST_FILTER=Nothing.Matches "$f" --gtest_filter=Filtro.Roda:Filtro.Roda
  expect 1 "$(none Nothing.Matches)" "${shard[@]}" "$f" --gtest_filter=Nothing.Matches
  expect 1 "$(none '')" "${shard[@]}" "$f" --gtest_filter=
done

for program in "$@"; do
  expect 1 "$(none Nothing.Matches)" "$program" --gtest_filter=Nothing.Matches
  expect 0 '' "$program" --gtest_list_tests --gtest_filter=Nothing.Matches
done
exit "$failed"
