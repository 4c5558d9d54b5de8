#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (cmake/Fuzz.cmake) with libFuzzer, each for a set time,
# and prints one line per target: executions, coverage (libFuzzer's cov: edges and ft:
# features), corpus size and the failing inputs it found.
#
#   scripts/fuzz.sh BUILD [TARGET...]     every target of fuzz/targets.txt when none is named
#
# FUZZ_SECONDS  how long each target runs (default 60)
# FUZZ_JOBS     how many targets run at once (default 1)
# FUZZ_CORPUS   the corpus kept from run to run, a folder per target (default BUILD/fuzz-corpus);
#               every run also reads the seeds in BUILD/fuzz-seeds/<target>
# FUZZ_SMOKE=1  a short check: a fresh corpus in a temporary folder, nothing kept
# FUZZ_ARGS     more libFuzzer options for every target (for example -use_value_profile=1)
# FUZZ_KEEP_GOING=1  a target that found a failing input starts again for the rest of its time
#               (a long campaign), instead of stopping there
# Failing inputs are written as BUILD/fuzz-findings/<target>-crash-<sha1> (or -timeout-, -leak-,
# -oom-), the output of each target to BUILD/fuzz-logs/<target>.log. The exit status is 0 when
# no target found anything.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh BUILD [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
smoke=${FUZZ_SMOKE:-0}
keep_going=${FUZZ_KEEP_GOING:-0}
corpus_root=${FUZZ_CORPUS:-$build/fuzz-corpus}
mkdir -p "$corpus_root" && corpus_root=$(cd "$corpus_root" && pwd)
findings=$build/fuzz-findings
logs=$build/fuzz-logs
mkdir -p "$findings" "$logs"

declare -A dict max_len
all=()
while read -r name dictionary length; do
  case "$name" in ''|\#*) continue ;; esac
  all+=("$name")
  dict[$name]=$dictionary
  max_len[$name]=$length
done < "$source_dir/fuzz/targets.txt"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/curvador-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

run_one() {
  local t=$1 corpus status=0 start left
  if [ "$smoke" = 1 ]; then corpus=$scratch/corpus-$t; else corpus=$corpus_root/$t; fi
  mkdir -p "$corpus"
  : > "$logs/$t.log"
  start=$(date +%s)
  left=$seconds
  while :; do
    local options=(-max_total_time="$left" -timeout=30 -rss_limit_mb=2560 -max_len="${max_len[$t]}"
                   -print_final_stats=1 -artifact_prefix="$findings/$t-")
    [ "${dict[$t]}" != - ] && options+=(-dict="$source_dir/fuzz/dictionaries/${dict[$t]}")
    # shellcheck disable=SC2086
    "$build/fuzz/fuzz_$t" "${options[@]}" ${FUZZ_ARGS:-} "$corpus" "$build/fuzz-seeds/$t" >> "$logs/$t.log" 2>&1
    local code=$?
    [ $code != 0 ] && status=$code
    left=$((seconds - ($(date +%s) - start)))
    if [ $code = 0 ] || [ "$keep_going" != 1 ] || [ $left -lt 5 ]; then break; fi
  done
  echo $status > "$scratch/status-$t"
}

for t in "${targets[@]}"; do
  if [ -z "${max_len[$t]:-}" ]; then
    echo "fuzz: no target $t in fuzz/targets.txt" >&2
    exit 2
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$t" &
done
wait

failed=0
printf '%-14s %12s %10s %8s %8s %8s  %s\n' target executions "execs/s" cov ft corpus result
for t in "${targets[@]}"; do
  log=$logs/$t.log
  status=$(cat "$scratch/status-$t" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{ n += $1 } END { if (NR) print n }')
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  line=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<< "$line")
  result=ok
  if [ "$status" != 0 ]; then
    failed=1
    # Slow inputs are written too (slow-unit-), but are no failure.
    found=$(grep -cE 'Test unit written to .*-(crash|timeout|leak|oom)-' "$log")
    artifact=$(sed -nE 's/.*Test unit written to (.*-(crash|timeout|leak|oom)-.*)$/\1/p' "$log" | tail -1)
    result="FAILED (exit $status, $found failing inputs${artifact:+, last $artifact}; see $log)"
  fi
  printf '%-14s %12s %10s %8s %8s %8s  %s\n' "$t" "${execs:--}" "${rate:--}" "${cov:--}" "${ft:--}" "${corp:--}" "$result"
done
exit $failed
