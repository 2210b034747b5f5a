#!/usr/bin/env bash
# A test program asked to run tests that ran none (a filter that matches no
# test) fails, with a line that says so: neither passed nor skipped. Listing
# its tests, or its help, still ends with 0.
# usage: no_test_matched_test.sh <test program>...
set -uo pipefail
export QT_QPA_PLATFORM=offscreen
failed=0
for program in "$@"; do
  out=$("$program" --gtest_filter=Nothing.Matches 2>&1)
  status=$?
  if [ "$status" = 0 ] || [ "$status" = 77 ] || ! grep -qF 'no test matched the filter "Nothing.Matches"' <<<"$out"; then
    printf '%s --gtest_filter=Nothing.Matches ended with %s:\n%s\n' "$program" "$status" "$out"
    failed=1
  fi
  for listing in --gtest_list_tests --help; do
    if ! out=$("$program" "$listing" --gtest_filter=Nothing.Matches 2>&1); then
      printf '%s %s ended with %s:\n%s\n' "$program" "$listing" "$?" "$out"
      failed=1
    fi
  done
done
exit "$failed"
