#!/usr/bin/env bash
# Benchmark of Curvador against the tools that do the same work elsewhere (make bench). Installs
# gnuplot, ghostscript, netpbm, Xvfb, xdotool and GNU time when missing, builds the program,
# makes its data sets in a scratch folder and times whole processes: each measure runs its
# command and its peer's in turn (A B A B ...), RUNS pairs, and reports the median wall time of
# each, the median of the pairs' ratios and their spread (the smallest and largest ratio), and
# the median peak memory of MEMRUNS runs under /usr/bin/time (apart from the timed ones, so that
# the wrapper costs them nothing). It prints one table with the goals beside the figures. A goal
# missed is shown, not an error: the script fails only when a run itself fails.
#
#   RUNS=7 MEMRUNS=3 BUILD=build BENCH_OUT=bench/out GNUPLOT_TERM=png AWK=awk IDLE_SECONDS=10 bench/run.sh
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-7}
MEMRUNS=${MEMRUNS:-3}
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 4)}
GNUPLOT_TERM=${GNUPLOT_TERM:-png}
AWK=${AWK:-awk}
IDLE_SECONDS=${IDLE_SECONDS:-10}
out=$(mkdir -p "${BENCH_OUT:-$root/bench/out}" && cd "${BENCH_OUT:-$root/bench/out}" && pwd)
case "$BUILD" in /*) build=$BUILD ;; *) build=$root/$BUILD ;; esac
bin=$build/curvador
print_tool=$build/tools/curvador-print

fail() {
  echo "bench: $*" >&2
  exit 1
}

# --- tools and build -------------------------------------------------------------------------

"$root/scripts/install-deps.sh" gnuplot-nox ghostscript netpbm xvfb xdotool time
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$JOBS" --target curvador curvador-print curvador_resources >/dev/null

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
# second options pass is accepted at once); chart form: ENTER previews page 1 (curves 1 to 5,
# each on its own scale); F9 prints it, F10 plots it, PgDn shows page 2 (curves 6 to 10), F9 and
# F10 again; ESC leaves the preview, ESC the chart form and ESC on the options form ends the
# program.
printf '<ENTER>CHART.CVD<ENTER><ENTER><F9><F10><PGDN><F9><F10><ESC><ESC><ESC>' > chart.keys
printf '<ESC>' > start.keys

rm -f CHART.CVD
"${headless[@]}" --keys=chart-convert.keys --lpt1=/dev/null </dev/null >/dev/null ||
  fail "the conversion of CHART.TXT failed"

# The same chart drawn by gnuplot: a page of five curves, each on its own y scale (five overlaid
# plots, their scales side by side on the left), with a key; two pages, curves 1 to 5 and 6 to 10.
gnuplot_page() {
  local first=$1 k
  echo "set multiplot"
  echo "set lmargin at screen 0.30; set rmargin at screen 0.95; set tmargin at screen 0.90; set bmargin at screen 0.25"
  for k in 0 1 2 3 4; do
    if [ "$k" -eq 0 ]; then echo "set border 3; set xtics nomirror"; else echo "set border 0; unset xtics"; fi
    echo "set ytics nomirror out offset $((-7 * k)),0"
    echo "set key at screen 0.60, screen $(awk -v k="$k" 'BEGIN { print 0.17 - 0.03 * k }')"
    echo "plot 'CHART.TXT' skip 11 using 1:$((first + k + 2)) with lines linecolor $((k + 1))" \
         "title 'CURVA $((first + k + 1))'"
  done
  echo "unset multiplot"
}
# The ten curves, one panel each, on one 640x480 picture.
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
# What the raw chart job makes: the two pages on a 9-pin printer and on an HP-GL plotter.
{
  echo "set terminal epson_lx800"
  echo "set output 'gnuplot.prn'"
  gnuplot_page 0
  gnuplot_page 5
  echo "set terminal hpgl"
  echo "set output 'gnuplot.plt'"
  gnuplot_page 0
  gnuplot_page 5
} > chart-raw.gp
# What the virtual chart job makes: the two pages as one PDF and as an SVG each.
{
  echo "set terminal pdfcairo size 29.7cm,21cm"
  echo "set output 'gnuplot.pdf'"
  gnuplot_page 0
  gnuplot_page 5
  echo "set terminal svg size 1123,794"
  echo "set output 'gnuplot-1.svg'"
  gnuplot_page 0
  echo "set output 'gnuplot-2.svg'"
  gnuplot_page 5
} > chart-virtual.gp

# --- the chart jobs checked once -------------------------------------------------------------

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
"${headless[@]}" --keys=chart.keys --lpt1=check/out.pdf --com1=check/plot.svg </dev/null >/dev/null 2>&1 ||
  fail "the virtual chart job failed"
[ "$(pdfinfo check/out.pdf 2>/dev/null | sed -n 's/^Pages: *//p')" = 2 ] ||
  fail "the virtual chart job did not print two pages into out.pdf"
[ -s check/plot.svg ] && [ -s check/plot-001.svg ] || fail "the virtual chart job did not plot twice"
gnuplot chart.gp && gnuplot chart-raw.gp && gnuplot chart-virtual.gp || fail "gnuplot failed"
[ -s gnuplot.png ] && [ -s gnuplot.prn ] && [ -s gnuplot.plt ] && [ -s gnuplot.pdf ] && [ -s gnuplot-2.svg ] ||
  fail "gnuplot drew nothing"

# Printouts of 20 and 200 pages: the chart job's two hardcopies over and over. The peer's input is
# the same pages decoded once to bitmaps: curvador-print's own PNG pages of the two hardcopies
# (200 dots per inch) turned into PBM, and the PBM pages into one PostScript file of a 1-bit
# image a page, Flate-compressed (netpbm's pnmtops), which ghostscript's pdfwrite makes a PDF of.
rm -rf pages && mkdir pages
(cd pages && "$print_tool" ../check/LPT1.PRN page.png > names.txt) || fail "curvador-print failed"
[ "$(wc -l < pages/names.txt)" -eq 2 ] || fail "the chart job's printout is not two pages"
while read -r name; do
  pngtopnm "pages/$name" | ppmtopgm | pgmtopbm -threshold
done < pages/names.txt > pages/two.pbm
for pages in 20 200; do
  for ((i = 0; i < pages / 2; i++)); do cat check/LPT1.PRN; done > "PRINT$pages.PRN"
  for ((i = 0; i < pages / 2; i++)); do cat pages/two.pbm; done |
    pnmtops -imagewidth=10 -imageheight=11 -width=10 -height=11 -nocenter -noturn -setpage \
      -psfilter -flate -ascii85 > "PRINT$pages.ps" 2>/dev/null
  rm -f "print$pages"*.pdf
  "$print_tool" "PRINT$pages.PRN" "print$pages.pdf" >/dev/null || fail "curvador-print of $pages pages failed"
  [ "$(pdfinfo "print$pages.pdf" | sed -n 's/^Pages: *//p')" = "$pages" ] ||
    fail "curvador-print did not print $pages pages"
  gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o "gs$pages.pdf" "PRINT$pages.ps" ||
    fail "ghostscript failed on $pages pages"
  [ "$(pdfinfo "gs$pages.pdf" | sed -n 's/^Pages: *//p')" = "$pages" ] ||
    fail "ghostscript did not make $pages pages"
done
print_bytes=$(stat -c %s print200.pdf)
# The two pages of the chart job's PDF, whose pictures are not repeated: what a page costs when it
# shares nothing with the pages before it.
own_page_bytes=$(stat -c %s check/out.pdf)

# --- timing ----------------------------------------------------------------------------------

median() {
  sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The commands, cmd_NAME, each with fresh_NAME run before it outside the timing.
cmd_convert=("${headless[@]}" --keys=convert.keys --lpt1=/dev/null)
fresh_convert() { rm -f BIG.CVD; }
# awk adding up every number of the file, as the conversion reads every number.
cmd_awk=("$AWK" '{ for (i = 1; i <= NF; i++) s += $i } END { print s }' BIG.TXT)
fresh_awk() { :; }
cmd_raw=("${headless[@]}" --keys=chart.keys --lpt1=LPT1.PRN --com1=COM1.PLT)
fresh_raw() { rm -f LPT1.PRN COM1.PLT; }
cmd_gnuplot=(gnuplot chart.gp)
fresh_gnuplot() { rm -f gnuplot.png; }
cmd_raw_again=("${cmd_raw[@]}")
fresh_raw_again() { fresh_raw; }
cmd_gnuplot_raw=(gnuplot chart-raw.gp)
fresh_gnuplot_raw() { rm -f gnuplot.prn gnuplot.plt; }
cmd_virtual=("${headless[@]}" --keys=chart.keys --lpt1=out.pdf --com1=plot.svg)
fresh_virtual() { rm -f out*.pdf plot*.svg; }
cmd_gnuplot_virtual=(gnuplot chart-virtual.gp)
fresh_gnuplot_virtual() { rm -f gnuplot.pdf gnuplot-*.svg; }
for pages in 20 200; do
  eval "cmd_print$pages=(\"\$print_tool\" PRINT$pages.PRN print$pages.pdf)"
  eval "fresh_print$pages() { rm -f print$pages*.pdf; }"
  eval "cmd_gs$pages=(gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o gs$pages.pdf PRINT$pages.ps)"
  eval "fresh_gs$pages() { rm -f gs$pages.pdf; }"
done
cmd_start=("${headless[@]}" --keys=start.keys --lpt1=/dev/null)
fresh_start() { :; }

# run NAME: one timed run; prints its wall time in microseconds.
run() {
  local -n command=cmd_$1
  local start end code=0
  "fresh_$1"
  start=$EPOCHREALTIME
  "${command[@]}" </dev/null >/dev/null 2>&1 || code=$?
  end=$EPOCHREALTIME
  [ "$code" -eq 0 ] || fail "$1: '${command[*]}' ended with $code"
  echo $((${end/./} - ${start/./}))
}

# peak NAME: sets kilobytes[NAME], the median peak resident set size of MEMRUNS runs.
declare -A seconds kilobytes ratio spread
peak() {
  local -n command=cmd_$1
  local i sizes=()
  for ((i = 0; i < MEMRUNS; i++)); do
    "fresh_$1"
    /usr/bin/time -f %M -o peak.kb "${command[@]}" </dev/null >/dev/null 2>&1 || fail "$1: '${command[*]}' failed"
    sizes+=("$(cat peak.kb)")
  done
  kilobytes[$1]=$(printf '%s\n' "${sizes[@]}" | median)
}

# versus A B: RUNS pairs, A then B, after one of each not counted. Sets seconds[A], seconds[B]
# (medians), ratio[A] (the median of the pairs' A/B) and spread[A] ("min-max" of them).
versus() {
  local a=$1 b=$2 i ta tb times_a=() times_b=() ratios=()
  run "$a" >/dev/null
  run "$b" >/dev/null
  for ((i = 0; i < RUNS; i++)); do
    ta=$(run "$a")
    tb=$(run "$b")
    times_a+=("$ta")
    times_b+=("$tb")
    ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.6g", a / b }')")
  done
  seconds[$a]=$(printf '%s\n' "${times_a[@]}" | median | awk '{ printf "%.4f", $1 / 1e6 }')
  seconds[$b]=$(printf '%s\n' "${times_b[@]}" | median | awk '{ printf "%.4f", $1 / 1e6 }')
  ratio[$a]=$(printf '%s\n' "${ratios[@]}" | median)
  spread[$a]=$(printf '%s\n' "${ratios[@]}" | sort -g | sed -n '1p;$p' | paste -sd' ')
  peak "$a"
  peak "$b"
}

versus convert awk
# Records of the last run's BIG.CVD: the directory, the abscissas, and per chart its header and
# 10 curves.
[ "$(stat -c %s BIG.CVD)" -eq $(((2 + 20 * 11) * 6144)) ] ||
  fail "BIG.CVD does not hold 20 charts of 10 curves"
versus raw gnuplot
versus raw_again gnuplot_raw
cmp -s LPT1.PRN check/LPT1.PRN && cmp -s COM1.PLT check/COM1.PLT ||
  fail "the timed chart job printed or plotted other bytes than the checked one"
versus virtual gnuplot_virtual
versus print20 gs20
versus print200 gs200
times=()
for ((i = 0; i < RUNS; i++)); do times+=("$(run start)"); done
seconds[start]=$(printf '%s\n' "${times[@]}" | median | awk '{ printf "%.4f", $1 / 1e6 }')
peak start

# --- the window at rest ----------------------------------------------------------------------

# The window front-end on a virtual display, waiting on the options form (ENTER on the title
# screen): its processor time over IDLE_SECONDS from /proc/PID/stat, as a share of one core.
idle=""
window_idle() {
  local display xvfb program t0 t1 s0 s1 tries=0
  [ -e "$build/curvador-window.so" ] || return 0
  rm -f display.txt
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt >/dev/null 2>&1 &
  xvfb=$!
  while [ ! -s display.txt ] && [ $((tries += 1)) -le 50 ]; do sleep 0.1; done
  display=:$(cat display.txt)
  DISPLAY=$display "$bin" --frontend=window --lpt1=/dev/null </dev/null >/dev/null 2>&1 &
  program=$!
  if DISPLAY=$display timeout 20 xdotool search --sync --name '^Curvador$' windowfocus --sync key Return \
       >/dev/null 2>&1; then
    sleep 1
    t0=$(awk '{ print $14 + $15 }' "/proc/$program/stat")
    s0=$EPOCHREALTIME
    sleep "$IDLE_SECONDS"
    t1=$(awk '{ print $14 + $15 }' "/proc/$program/stat")
    s1=$EPOCHREALTIME
    idle=$(awk -v a="$t0" -v b="$t1" -v s="${s0/./}" -v e="${s1/./}" -v hz="$(getconf CLK_TCK)" \
      'BEGIN { printf "%.2f", (b - a) / hz / ((e - s) / 1e6) * 100 }')
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
window_idle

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

divide() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6g", a / b }'; }
shown() { awk -v r="$1" 'BEGIN { printf (r >= 100) ? "%.0fx" : (r >= 10) ? "%.1fx" : "%.3fx", r }'; }
# The pairs' smallest and largest ratio.
range() { local low high; read -r low high <<< "$1"; echo "$(shown "$low")-$(shown "$high")"; }
at_most() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v <= goal) ? "pass" : "FAIL" }'; }
both() { [ "$1" = pass ] && [ "$2" = pass ] && echo pass || echo FAIL; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
# The peak memory of A over that of B.
memory() { divide "${kilobytes[$1]}" "${kilobytes[$2]}"; }
words() { paste -sd' ' | fold -s -w 96 | sed 's/ *$//; s/^/  /'; }

growth_time=$(divide "${seconds[print200]}" "${seconds[print20]}")
growth_memory=$(divide "${kilobytes[print200]}" "${kilobytes[print20]}")
page_kb=$(awk -v b="$print_bytes" 'BEGIN { printf "%.1f", b / 200 / 1024 }')
own_page_kb=$(awk -v b="$own_page_bytes" 'BEGIN { printf "%.1f", b / 2 / 1024 }')

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
# An empty cache entry is the project's own default.
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')
awk_name=$(basename "$(readlink -f "$(command -v "$AWK")")")
echo
echo "Curvador benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit"
echo "machine: $(nproc) CPUs, $cpu, Linux $(uname -r)"
echo "build: $build (${build_type:-RelWithDebInfo})"
echo "$RUNS pairs of runs, each command then its peer: medians of the wall times, the median of the"
echo "  pairs' ratios and their smallest and largest; peak RSS the median of $MEMRUNS runs (/usr/bin/time)"
echo "peers: $awk_name; $(gnuplot --version); ghostscript $(gs --version) pdfwrite"
echo "data in $out: BIG.TXT $(stat -c %s BIG.TXT) bytes (1535 rows x 200 columns);"
echo "  CHART.CVD: one chart of 10 curves x 1535 points, made by the program from CHART.TXT;"
echo "  PRINT20.PRN, PRINT200.PRN: the chart job's two hardcopies 10 and 100 times"
echo "peers of the chart job: gnuplot drawing its ten curves a panel each to $GNUPLOT_TERM 640x480, and its"
echo "  two pages (five curves on five y scales each) to epson_lx800 and hpgl (raw ports) and to"
echo "  pdfcairo and svg (--lpt1=out.pdf --com1=plot.svg);"
echo "  of curvador-print: gs pdfwrite of the same pages as PBM bitmaps in PostScript (pnmtops)"
echo
row() { printf '%-24s %9s %9s  %-14s %9s %9s  %7s %-13s %7s  %-30s %s\n' "$@" | sed 's/ *$//'; }
row "measure" "Curvador" "peak" "peer" "peer" "peak" "time" "ratio" "memory" "goal" ""
row "" "median" "RSS" "" "median" "RSS" "ratio" "spread" "ratio" "" ""
# compared LABEL A B PEER [GOAL VERDICT]: the row of A timed against B.
compared() {
  row "$1" "${seconds[$2]} s" "$(mb "${kilobytes[$2]}")" "$4" "${seconds[$3]} s" "$(mb "${kilobytes[$3]}")" \
    "$(shown "${ratio[$2]}")" "$(range "${spread[$2]}")" "$(shown "$(memory "$2" "$3")")" "${5:-}" "${6:-}"
}
compared "conversion 1535x200" convert awk "$awk_name all" "time <= 2x" "$(at_most "${ratio[convert]}" 2)"
compared "chart job, raw ports" raw gnuplot "gnuplot $GNUPLOT_TERM" "time <= 0.10x, memory <= 0.5x" \
  "$(both "$(at_most "${ratio[raw]}" 0.10)" "$(at_most "$(memory raw gnuplot)" 0.5)")"
compared "  the same" raw_again gnuplot_raw "gnuplot 9p+hpgl"
compared "chart job, pdf + svg" virtual gnuplot_virtual "gnuplot pdf+svg" "time <= 0.25x" \
  "$(at_most "${ratio[virtual]}" 0.25)"
compared "curvador-print 20 p." print20 gs20 "gs pdfwrite"
compared "curvador-print 200 p." print200 gs200 "gs pdfwrite" "time <= 1x" "$(at_most "${ratio[print200]}" 1)"
row "  20 -> 200 pages" "$(shown "$growth_time")" "$(shown "$growth_memory")" "" "" "" "" "" "" \
  "time <= 11x, memory <= 1.5x" "$(both "$(at_most "$growth_time" 11)" "$(at_most "$growth_memory" 1.5)")"
row "  a printed page" "$page_kb KB" "" "" "" "" "" "" "" "<= 15 KB" "$(at_most "$page_kb" 15)"
row "  a page of its own" "$own_page_kb KB" "" "" "" "" "" "" "" "" ""
if [ -n "$idle" ]; then
  row "window idle on a form" "$idle %" "" "" "" "" "" "" "" "<= 0.5 % of a core" "$(at_most "$idle" 0.5)"
else
  row "window idle on a form" "-" "" "" "" "" "" "" "" "<= 0.5 % of a core" "not measured"
fi
row "headless start" "${seconds[start]} s" "$(mb "${kilobytes[start]}")" "-"
row "  shared libraries" "${#libraries[@]}" "" "" "" "" "" "" "" "<= 12" "$(at_most "${#libraries[@]}" 12)"
row "  window/sound/display" "${#media_libraries[@]}" "" "" "" "" "" "" "" "0" \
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
