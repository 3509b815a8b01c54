#!/usr/bin/env bash
# Conversion speed and memory, measured against copying the same file.
# Generates the workloads in a temporary folder, runs zrlconv-cli on each
# (median of RUNS runs, 5 by default; the headline's runs each paired with
# a cp of the same file) and prints the figures with their targets; then the
# phases inside one process and the window next to cp. Not part of test.sh:
# nothing here passes or fails a build.
# ZRLCONV_CLI=PATH measures another build of zrlconv-cli, an older one say.
# bench/run.sh batch measures the batch workload alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" time
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRLCONV_BENCHMARKS=ON >/dev/null
cmake --build build -j 2 --target zrlconv-cli generate-record median_times phases_bench window_bench >/dev/null

runs=${RUNS:-5}
cli=${ZRLCONV_CLI:-build/cli/zrlconv-cli}
work=$(mktemp -d "${TMPDIR:-/tmp}/zrlconv-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Median wall time in seconds of a command run $runs times.
median_seconds() { build/bench/median_times "$runs" "$@"; }

# Median wall times of cp INPUT COPY and of a command, run in turns $runs
# times, so that both meet the same state of the machine: "CP COMMAND".
paired_with_cp() {
    local input=$1
    shift
    build/bench/median_times "$runs" cp "$input" "$work/copy" --- "$@" | paste -sd' '
}

megabytes() { stat -c %s "$1" | awk '{printf "%.1f", $1/1048576}'; }

generate() { build/bench/generate-record "$@"; }

# 1,000 small records converted by one call with --output-dir, against a
# shell loop of single calls (timed once: it takes many seconds). Both write
# into an empty folder, as when a folder of records is first converted; the
# batch then also replaces the files of its run before, which costs the file
# system more (the old files are freed, the new ones pushed to disk at once).
batch_workload() {
    local batch="$work/batch"
    mkdir -p "$batch/in" "$batch/out"
    generate events 100 >"$batch/record.zrl2"
    for i in $(seq 1000); do cp "$batch/record.zrl2" "$batch/in/r$i.zrl2"; done
    local loop='for input in "$1"/in/*.zrl2; do name=${input##*/}; "$2" "$input" "$1/out/${name%.zrl2}.zrl1"; done'
    local into_empty='out=$(mktemp -d -p "$1") && exec "$2" --output-dir "$out" "$1"/in/*.zrl2'
    local loop_time batch_time replacing_time
    loop_time=$(runs=1 median_seconds bash -c "$loop" loop "$batch" "$cli")
    batch_time=$(median_seconds bash -c "$into_empty" batch "$batch" "$cli")
    replacing_time=$(median_seconds "$cli" --output-dir "$batch/out" "$batch"/in/*.zrl2)
    awk -v loop="$loop_time" -v t="$batch_time" -v r="$replacing_time" -v kb="$(stat -c %s "$batch/record.zrl2")" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
        printf "batch: 1,000 records of %.0f KB (load average %s)\n", kb / 1024, load
        printf "  shell loop of single calls, into an empty folder %8.3f s\n", loop
        printf "  one call, --output-dir, into an empty folder     %8.3f s  %5.1f x faster (target at least 20)\n", t, loop / t
        printf "  one call, replacing the files of the run before  %8.3f s  %5.1f x faster\n", r, loop / r
    }'
    rm -rf "$batch"
}

echo "ZRLConv benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, median of $runs runs"
echo
if [ "${1:-}" = batch ]; then
    batch_workload
    exit 0
fi

headline="$work/events-1m.zrl2"
generate events 1000000 >"$headline"
size=$(megabytes "$headline")
read -r copy_time cli_time < <(paired_with_cp "$headline" "$cli" "$headline" "$work/out.zrl1")
peak_kb=$( { /usr/bin/time -f %M "$cli" "$headline" "$work/out.zrl1"; } 2>&1 >/dev/null | tail -1)
awk -v size="$size" -v cp="$copy_time" -v t="$cli_time" -v kb="$peak_kb" 'BEGIN {
    printf "headline: 1,000,000 events, %.1f MB\n", size
    printf "  cp INPUT COPY           %8.3f s\n", cp
    printf "  zrlconv-cli INPUT OUT   %8.3f s  %6.1f MB/s  %5.1f x cp (target at most 5, aim 3)\n", t, size / t, t / cp
    printf "  peak resident memory    %8.1f MB  %5.2f x input (target at most 1.4)\n", kb / 1024, kb / 1024 / size
}'
headline_per_mb=$(awk -v t="$cli_time" -v size="$size" 'BEGIN {printf "%.6f", t / size}')
echo

large="$work/events-10m.zrl2"
generate events 10000000 >"$large"
large_time=$(median_seconds "$cli" "$large" "$work/out.zrl1")
awk -v t="$large_time" -v base="$cli_time" -v size="$(megabytes "$large")" 'BEGIN {
    printf "scaling: 10,000,000 events, %.1f MB: %.3f s, %.1f x the headline (target at most 10.5)\n", size, t, t / base
}'
rm -f "$large"
echo

echo "pathological inputs, time per MB against the headline's $(awk -v p="$headline_per_mb" 'BEGIN {printf "%.2f", p * 1000}') ms/MB (target at most 3 x):"
pathological() {
    local name=$1
    shift
    local input="$work/$name.zrl2"
    generate "$@" >"$input"
    local t
    t=$(median_seconds "$cli" "$input" "$work/out.zrl1")
    awk -v name="$name" -v t="$t" -v size="$(megabytes "$input")" -v base="$headline_per_mb" 'BEGIN {
        printf "  %-34s %7.1f MB %8.3f s %8.2f ms/MB %5.2f x\n", name, size, t, t / size * 1000, t / size / base
    }'
    rm -f "$input"
}
pathological "100,000 chq lines, count 100,000" headquarters 100000
pathological "one line of 50 MB" long-line 50000000
pathological "10,000,000 leading spaces" leading-spaces 10000000
pathological "1,000,000 unknown elements" unknown 1000000
pathological "1,000,000 blank lines" blank 1000000
echo

batch_workload
echo

build/bench/phases_bench "$headline" "$work/out.zrl1" "$runs"
echo
QT_QPA_PLATFORM=offscreen build/bench/window_bench "$headline" "$runs" 2>/dev/null
