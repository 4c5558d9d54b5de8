#!/usr/bin/env bash
# Benchmark of Curvador against the tools that do the same job elsewhere (make bench). Installs
# gnuplot and GNU time when missing, builds the program, makes its data sets in a scratch folder,
# times whole processes (the median of RUNS runs) and their peak memory (the median of MEMRUNS
# runs under /usr/bin/time, apart from the timed ones so that the wrapper costs them nothing)
# and prints one table with the goals beside the figures. A goal missed is shown, not an error:
# the script fails only when a run itself fails.
#
#   RUNS=7 MEMRUNS=3 BUILD=build BENCH_OUT=bench/out GNUPLOT_TERM=png AWK=awk bench/run.sh
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-7}
MEMRUNS=${MEMRUNS:-3}
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 4)}
GNUPLOT_TERM=${GNUPLOT_TERM:-png}
AWK=${AWK:-awk}
out=$(mkdir -p "${BENCH_OUT:-$root/bench/out}" && cd "${BENCH_OUT:-$root/bench/out}" && pwd)
case "$BUILD" in /*) build=$BUILD ;; *) build=$root/$BUILD ;; esac
bin=$build/curvador

fail() {
  echo "bench: $*" >&2
  exit 1
}

# --- tools and build -------------------------------------------------------------------------

"$root/scripts/install-deps.sh" gnuplot-nox time
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$JOBS" --target curvador curvador_resources >/dev/null

# --- data sets -------------------------------------------------------------------------------

cd "$out"
rm -rf check
cp -f "$build"/share/curvador/CURVADOR.SCR "$build"/share/curvador/CURVADOR.HLP \
      "$build"/share/curvador/CURVADOR.CFG .

# The largest text file the conversion takes: 1535 rows (the point buffer holds 1536 values, one
# for the empty read at the end) and 200 y columns (20 charts of 10 curves).
awk -v COLS=200 -v ROWS=1535 -f "$root/bench/gen-text.awk" > BIG.TXT
# The chart job's data: one chart of 10 curves and 1535 points, converted by the program itself.
awk -v COLS=10 -v ROWS=1535 -f "$root/bench/gen-text.awk" > CHART.TXT

headless=("$bin" --frontend=headless)
printf '<F5>BIG.TXT<DOWN>BIG.CVD<DOWN>S<ENTER><ESC>' > convert.keys
printf '<F5>CHART.TXT<DOWN>CHART.CVD<DOWN>S<ENTER><ESC>' > chart-convert.keys
# Title screen ENTER; options form: the file name, ENTER (the priming pass loads the chart and the
# second options pass is accepted at once); chart form: ENTER previews page 1; F9 prints it, F10
# plots it, PgDn shows page 2, F9 and F10 again; ESC leaves the preview, ESC the chart form and
# ESC on the options form ends the program.
printf '<ENTER>CHART.CVD<ENTER><ENTER><F9><F10><PGDN><F9><F10><ESC><ESC><ESC>' > chart.keys
printf '<ESC>' > start.keys

rm -f CHART.CVD
"${headless[@]}" --keys=chart-convert.keys --lpt1=/dev/null </dev/null >/dev/null ||
  fail "the conversion of CHART.TXT failed"

{
  echo "set terminal $GNUPLOT_TERM size 640,480"
  echo "set output 'gnuplot.png'"
  echo "set multiplot layout 5,2"
  echo "unset key"
  for column in $(seq 2 11); do
    echo "plot 'CHART.TXT' skip 11 using 1:$column with lines"
  done
  echo "unset multiplot"
} > chart.gp

# --- the chart job checked once --------------------------------------------------------------

mkdir -p check
code=0
"${headless[@]}" --keys=chart.keys --screen-log=check/screen.log --lpt1=check/LPT1.PRN \
  --com1=check/COM1.PLT </dev/null >/dev/null || code=$?
[ "$code" -eq 0 ] || fail "the chart job ended with $code (see $out/check/screen.log)"
# Six graphics waits: page 1, after its hardcopy, after its plot; page 2 the same.
[ "$(grep -c '^=== wait [0-9]* graphics' check/screen.log)" -eq 6 ] ||
  fail "the chart job did not show, print and plot both pages (see $out/check/screen.log)"
mapfile -t pictures < <(sed -n 's/^=== wait .* graphics .* image=\(.*\) ===$/\1/p' check/screen.log)
if cmp -s "check/${pictures[0]}" "check/${pictures[3]}"; then
  fail "page 2 of the chart job looks like page 1 (see $out/check)"
fi
[ -s check/LPT1.PRN ] || fail "the chart job printed nothing"
[ "$(grep -o 'IN;' check/COM1.PLT | wc -l)" -eq 2 ] || fail "the chart job did not plot twice"
gnuplot chart.gp || fail "gnuplot failed"
[ -s gnuplot.png ] || fail "gnuplot drew nothing"

# --- timing ----------------------------------------------------------------------------------

median() {
  sort -n | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# measure NAME PREPARE COMMAND...: PREPARE runs before each run, outside the timing. Sets
# seconds[NAME] (median wall time) and kilobytes[NAME] (median peak resident set size).
declare -A seconds kilobytes
measure() {
  local name=$1 prepare=$2 i start end code
  shift 2
  local times=() sizes=()
  "$prepare"
  "$@" </dev/null >/dev/null 2>&1 || fail "$name: '$*' failed"
  for ((i = 0; i < RUNS; i++)); do
    "$prepare"
    start=$EPOCHREALTIME
    code=0
    "$@" </dev/null >/dev/null 2>&1 || code=$?
    end=$EPOCHREALTIME
    [ "$code" -eq 0 ] || fail "$name: '$*' ended with $code"
    times+=($((${end/./} - ${start/./})))
  done
  for ((i = 0; i < MEMRUNS; i++)); do
    "$prepare"
    /usr/bin/time -f %M -o peak.kb "$@" </dev/null >/dev/null 2>&1 || fail "$name: '$*' failed"
    sizes+=("$(cat peak.kb)")
  done
  seconds[$name]=$(printf '%s\n' "${times[@]}" | median | awk '{ printf "%.4f", $1 / 1e6 }')
  kilobytes[$name]=$(printf '%s\n' "${sizes[@]}" | median)
}

nothing() { :; }
fresh_data_file() { rm -f BIG.CVD; }
fresh_devices() { rm -f LPT1.PRN COM1.PLT gnuplot.png; }

measure convert fresh_data_file "${headless[@]}" --keys=convert.keys --lpt1=/dev/null
# Records of the last run's BIG.CVD: the directory, the abscissas, and per chart its header and
# 10 curves.
[ "$(stat -c %s BIG.CVD)" -eq $(((2 + 20 * 11) * 6144)) ] ||
  fail "BIG.CVD does not hold 20 charts of 10 curves"
measure awk nothing "$AWK" '{ s += $2 } END { print s }' BIG.TXT
measure chart fresh_devices "${headless[@]}" --keys=chart.keys --lpt1=LPT1.PRN --com1=COM1.PLT
cmp -s LPT1.PRN check/LPT1.PRN && cmp -s COM1.PLT check/COM1.PLT ||
  fail "the timed chart job printed or plotted other bytes than the checked one"
measure gnuplot fresh_devices gnuplot chart.gp
measure start nothing "${headless[@]}" --keys=start.keys --lpt1=/dev/null

# --- shared libraries of a headless start ----------------------------------------------------

# The dynamic linker reports every object it loads, at start and through dlopen, with one
# "generating link map" line; the linker itself is mapped by the kernel and counted apart.
rm -f ld-debug.*
LD_DEBUG=files LD_DEBUG_OUTPUT=$out/ld-debug "${headless[@]}" --keys=start.keys --lpt1=/dev/null \
  </dev/null >/dev/null 2>&1 || fail "the headless start failed under LD_DEBUG"
interpreter=$(readelf -l "$bin" | sed -n 's/.*program interpreter: \(.*\)]/\1/p')
mapfile -t libraries < <({
  sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' ld-debug.*
  [ -n "$interpreter" ] && echo "$interpreter"
} | xargs -n1 basename | sort -u)
rm -f ld-debug.*
# Window, display and sound libraries, with the codecs and the message bus that come with them.
media='^lib(SDL|X[A-Za-z0-9]|xcb|xkbcommon|wayland-|decor|drm|gbm|EGL|GL|OpenGL|vulkan'
media+='|pulse|asound|jack|pipewire|sndio|sndfile|FLAC|vorbis|ogg|opus|mpg123|mp3lame|samplerate'
media+='|asyncns|dbus)'
mapfile -t media_libraries < <(printf '%s\n' "${libraries[@]}" | grep -E "$media" || true)

# --- report ----------------------------------------------------------------------------------

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6g", a / b }'; }
shown() { awk -v r="$1" 'BEGIN { printf (r >= 100) ? "%.0fx" : (r >= 10) ? "%.1fx" : "%.3fx", r }'; }
at_most() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v <= goal) ? "pass" : "FAIL" }'; }
both() { [ "$1" = pass ] && [ "$2" = pass ] && echo pass || echo FAIL; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
words() { paste -sd' ' | fold -s -w 96 | sed 's/ *$//; s/^/  /'; }

convert_time=$(ratio "${seconds[convert]}" "${seconds[awk]}")
convert_memory=$(ratio "${kilobytes[convert]}" "${kilobytes[awk]}")
chart_time=$(ratio "${seconds[chart]}" "${seconds[gnuplot]}")
chart_memory=$(ratio "${kilobytes[chart]}" "${kilobytes[gnuplot]}")

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
# An empty cache entry is the project's own default.
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')
awk_name=$(basename "$(readlink -f "$(command -v "$AWK")")")
echo
echo "Curvador benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit"
echo "machine: $(nproc) CPUs, $cpu, Linux $(uname -r)"
echo "build: $build (${build_type:-RelWithDebInfo})"
echo "medians of $RUNS runs (time) and of $MEMRUNS runs (peak RSS, /usr/bin/time)"
echo "references: $awk_name; $(gnuplot --version), terminal $GNUPLOT_TERM 640x480, 10 panels"
echo "data in $out: BIG.TXT $(stat -c %s BIG.TXT) bytes (1535 rows x 200 columns);"
echo "  CHART.CVD: one chart of 10 curves x 1535 points, made by the program from CHART.TXT"
echo
row() { printf '%-22s %9s %9s  %-8s %9s %9s  %7s %7s  %-30s %s\n' "$@" | sed 's/ *$//'; }
row "measure" "Curvador" "peak" "ref." "ref." "peak" "time" "memory" "goal" ""
row "" "median" "RSS" "" "median" "RSS" "ratio" "ratio" "" ""
row "conversion 1535x200" "${seconds[convert]} s" "$(mb "${kilobytes[convert]}")" "$awk_name" \
  "${seconds[awk]} s" "$(mb "${kilobytes[awk]}")" "$(shown "$convert_time")" \
  "$(shown "$convert_memory")" "time <= 2x awk" "$(at_most "$convert_time" 2)"
row "chart job 10x1535" "${seconds[chart]} s" "$(mb "${kilobytes[chart]}")" "gnuplot" \
  "${seconds[gnuplot]} s" "$(mb "${kilobytes[gnuplot]}")" "$(shown "$chart_time")" \
  "$(shown "$chart_memory")" "time <= 0.10x, memory <= 0.5x" \
  "$(both "$(at_most "$chart_time" 0.10)" "$(at_most "$chart_memory" 0.5)")"
row "headless start" "${seconds[start]} s" "$(mb "${kilobytes[start]}")" "-"
row "  shared libraries" "${#libraries[@]}" "" "" "" "" "" "" "<= 12" \
  "$(at_most "${#libraries[@]}" 12)"
row "  window/sound/display" "${#media_libraries[@]}" "" "" "" "" "" "" "0" \
  "$(at_most "${#media_libraries[@]}" 0)"
echo
echo "shared libraries of a headless start (${#libraries[@]}):"
printf '%s\n' "${libraries[@]}" | words
echo "of them window, sound or display libraries (${#media_libraries[@]}):"
if [ ${#media_libraries[@]} -gt 0 ]; then
  printf '%s\n' "${media_libraries[@]}" | words
else
  echo "  none"
fi
