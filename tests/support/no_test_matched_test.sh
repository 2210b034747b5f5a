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
# usage: no_test_matched_test.sh <program with disabled tests> <test program>...
set -uo pipefail
export QT_QPA_PLATFORM=offscreen
failed=0
fail() {
  printf '%s\n' "$@"
  failed=1
}
# runs "$@" and fails unless its status is one of $expect and its output holds $said
expect_run() {
  local out status
  out=$("$@" 2>&1)
  status=$?
  if ! grep -qw -- "$status" <<<"$expect" || ! grep -qF -- "$said" <<<"$out"; then
    fail "${GTEST_SHARD_INDEX:+shard $GTEST_SHARD_INDEX of $GTEST_TOTAL_SHARDS: }$* ended with $status:" "$out"
  fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Filtro.Roda runs; Filtro.DISABLED_Desativado and DISABLED_Desativada.Roda are disabled
disabled=$1
shift
expect=1 said='no test matched the filter "Filtro.DISABLED_*"' expect_run "$disabled" '--gtest_filter=Filtro.DISABLED_*'
expect=1 said='no test matched the pattern "DISABLED_Desativada.*"' \
  expect_run "$disabled" '--gtest_filter=Filtro.Roda:DISABLED_Desativada.*'
expect=0 said= expect_run "$disabled" --gtest_also_run_disabled_tests '--gtest_filter=Filtro.Roda:DISABLED_Desativada.*'

for program in "$disabled" "$@"; do
  # the first test the program holds
  first=$("$program" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1; exit }')
  [ -n "$first" ] || fail "$program lists no test"

  expect=1 said='no test matched the filter "Nothing.Matches"' expect_run "$program" --gtest_filter=Nothing.Matches
  expect=1 said='no test matched the pattern "Nothing.Matches"' \
    expect_run "$program" "--gtest_filter=$first:Nothing.Matches"
  expect=1 said="no test matched the filter \"$first-$first\"" expect_run "$program" "--gtest_filter=$first-$first"
  expect=1 said='no test matched the filter ""' expect_run env GTEST_FILTER= "$program"

  # the report file is the run's, not a listing's
  GTEST_OUTPUT="xml:$tmp/report.xml" expect="0 77" said= expect_run "$program" "--gtest_filter=$first:$first"
  grep -q "<testcase name=\"${first#*.}\".* status=\"run\"" "$tmp/report.xml" ||
    fail "$program's report of --gtest_filter=$first:$first is not the run's:" "$(cat "$tmp/report.xml")"

  for index in 0 1 2 3; do
    export GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=$index
    expect="0 77" said= expect_run "$program" "--gtest_filter=$first"
    GTEST_FILTER=Nothing.Matches expect="0 77" said= expect_run "$program" "--gtest_filter=$first:$first"
    expect=1 said='no test matched the filter "Nothing.Matches"' expect_run "$program" --gtest_filter=Nothing.Matches
    expect=1 said='no test matched the filter ""' expect_run "$program" --gtest_filter=
    unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX
  done

  for listing in --gtest_list_tests --help; do
    expect=0 said= expect_run "$program" "$listing" --gtest_filter=Nothing.Matches
  done
done
exit "$failed"
