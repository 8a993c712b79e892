#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a build for a fixed time, as many at once as
# there are processors, each from its seed corpus (tests/fuzz/corpus/TARGET)
# and from what earlier runs in the same build folder found
# (BUILD/fuzz-corpus/TARGET), then prints what each reached. A failing input
# is kept in BUILD/fuzz-findings/ and run once more alone, to tell whether
# it fails from a fresh start.
# With FUZZ_SEED set, every target starts from that seed, never reloads its
# corpus folder while it runs and, where the machine allows it, runs without
# address-space randomisation (the compared values that guide the mutations
# include addresses): a run from a fresh build folder then makes the same
# inputs in the same order, as far as its time allows, and a failure in CI
# can be made again here.
#   sh tests/fuzz/run.sh BUILD SECONDS_PER_TARGET [TARGET...]
set -u
here=$(cd "$(dirname "$0")" && pwd)

if [ "$1" = --one ]; then  # one target: BUILD SECONDS TARGET
  build=$2 seconds=$3 t=$4
  case $t in
    fuzz_qd*) opts="-max_len=2048 -timeout=60" ;;
    *) opts="-max_len=512 -timeout=10" ;;
  esac
  fixed=
  if [ -n "${FUZZ_SEED:-}" ]; then
    opts="$opts -seed=$FUZZ_SEED -reload=0"
    if setarch -R true 2>/dev/null; then fixed="setarch -R"; fi
  fi
  mkdir -p "$build/fuzz-corpus/$t"
  # shellcheck disable=SC2086
  exec $fixed "$build/tests/fuzz/$t" "$build/fuzz-corpus/$t" "$here/corpus/$t" $opts -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t-" >"$build/fuzz-logs/$t.log" 2>&1
fi

build=$1
seconds=$2
shift 2
targets=${*:-"fuzz_script fuzz_input fuzz_format fuzz_qd1 fuzz_qd2 fuzz_qd3 fuzz_qd4 fuzz_qd5"}
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
jobs=$(nproc 2>/dev/null || echo 2)
echo "Fuzzing $(echo $targets | wc -w) targets for $seconds s each, $jobs at a time${FUZZ_SEED:+, from seed $FUZZ_SEED}"
printf '%s\n' $targets | xargs -P "$jobs" -I{} sh "$0" --one "$build" "$seconds" {}

status=0
printf '%-12s %10s %8s %7s %7s %7s  %s\n' target runs exec/s cov ft corpus result
for t in $targets; do
  log=$build/fuzz-logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1)
  cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  corp=$(echo "$last" | sed -n 's/.* corp: \([0-9]*\).*/\1/p')
  finding=$(sed -n 's/^artifact_prefix=.*; Test unit written to \(.*\)/\1/p' "$log" | tail -1)
  if [ -n "$finding" ]; then
    status=1
    if "$build/tests/fuzz/$t" "$finding" >/dev/null 2>&1; then again="passes alone: it needs what earlier inputs left"
    else again="fails alone too"; fi
    result="FAILED ($again): $finding, see $log"
  elif ! grep -q '^Done [0-9]* runs' "$log"; then
    status=1
    result="FAILED: did not finish, see $log"
  else
    result=ok
  fi
  printf '%-12s %10s %8s %7s %7s %7s  %s\n' "$t" "${runs:--}" "${rate:--}" "${cov:--}" "${ft:--}" "${corp:--}" "$result"
done
exit $status
