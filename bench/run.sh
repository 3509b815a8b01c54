#!/usr/bin/env bash
# Conversion speed and memory, measured against copying the same file.
# Generates the workloads in a temporary folder, runs zrlconv-cli on each
# (median of RUNS runs, 5 by default; the headline's runs each paired with
# a cp of the same file) and prints the figures with their targets: speed,
# peak memory, scaling, the window opening and converting ten million events
# next to zrlconv-cli, pathological inputs and a batch against a floor
# program; then the phases inside one process. Not part of test.sh: nothing
# here passes or fails a build.
# ZRLCONV_CLI=PATH measures another build of zrlconv-cli, an older one say.
# bench/run.sh batch measures the batch workload alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" time
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRLCONV_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j 2 --target zrlconv-cli generate-record median_times phases_bench batch_floor window_bench >/dev/null

runs=${RUNS:-5}
cli=${ZRLCONV_CLI:-build-bench/cli/zrlconv-cli}
work=$(mktemp -d "${TMPDIR:-/tmp}/zrlconv-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Median wall time in seconds of a command run $runs times.
median_seconds() { build-bench/bench/median_times "$runs" "$@"; }

# Median wall times of cp INPUT COPY and of a command, run in turns $runs
# times, so that both meet the same state of the machine: "CP COMMAND".
paired_with_cp() {
    local input=$1
    shift
    build-bench/bench/median_times "$runs" cp "$input" "$work/copy" --- "$@" | paste -sd' '
}

megabytes() { stat -c %s "$1" | awk '{printf "%.1f", $1/1048576}'; }

# Writes a generated record into FILE and onto the disk: "generate FILE
# KIND COUNT". A record still on its way to the disk would be written out
# in the middle of the runs and slow down whichever flushes its result.
generate() {
    local file=$1
    shift
    build-bench/bench/generate-record "$@" >"$file"
    sync "$file"
}

# 1,000 records of about 100 KB converted by one call with --output-dir,
# against a floor that reads each record and writes the same ZRL 1 bytes to
# its result with the same flush and rename, by as many threads. Both write
# into an empty folder, as when a folder of records is first converted.
batch_workload() {
    local batch="$work/batch"
    mkdir -p "$batch/in"
    generate "$batch/record.zrl2" events 700
    "$cli" "$batch/record.zrl2" "$batch/record.zrl1"
    for i in $(seq 1000); do cp "$batch/record.zrl2" "$batch/in/r$i.zrl2"; done
    sync
    local threads=$((4 * $(nproc)))
    local converting='out=$(mktemp -d -p "$1") && exec "$2" --output-dir "$out" "$1"/in/*.zrl2'
    local floor='out=$(mktemp -d -p "$1") && exec "$2" "$3" "$1/record.zrl1" "$out" "$1"/in/*.zrl2'
    local times
    times=$(median_seconds bash -c "$converting" batch "$batch" "$cli" --- \
        bash -c "$floor" floor "$batch" build-bench/bench/batch_floor "$threads" | paste -sd' ')
    awk -v times="$times" -v kb="$(stat -c %s "$batch/record.zrl2")" -v threads="$threads" 'BEGIN {
        split(times, t, " ")
        printf "batch: 1,000 records of %.0f KB into an empty folder, %d threads\n", kb / 1024, threads
        printf "  floor: read, write the ZRL 1 bytes, flush, rename  %8.3f s\n", t[2]
        printf "  zrlconv-cli --output-dir                          %8.3f s  %5.2f x the floor (target at most 1.5)\n", t[1], t[1] / t[2]
    }'
    rm -rf "$batch"
}

# Peak resident memory of zrlconv-cli in MB: "peak_mb INPUT OUTPUT", or
# "peak_mb INPUT -" from a pipe into a pipe.
peak_mb() {
    local kb
    if [ "$2" = - ]; then
        kb=$( { cat "$1" | { /usr/bin/time -f %M "$cli" - || true; } 2>&3 | cat >/dev/null; } 3>&1 | tail -1)
    else
        kb=$( { /usr/bin/time -f %M "$cli" "$1" "$2" || true; } 2>&1 >/dev/null | tail -1)
    fi
    awk -v kb="$kb" 'BEGIN {printf "%.1f", kb / 1024}'
}

echo "ZRLConv benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, median of $runs runs"
echo
if [ "${1:-}" = batch ]; then
    batch_workload
    exit 0
fi

headline="$work/events-1m.zrl2"
generate "$headline" events 1000000
size=$(megabytes "$headline")
read -r copy_time cli_time < <(paired_with_cp "$headline" "$cli" "$headline" "$work/out.zrl1")
awk -v size="$size" -v cp="$copy_time" -v t="$cli_time" 'BEGIN {
    printf "headline: 1,000,000 events, %.1f MB\n", size
    printf "  cp INPUT COPY           %8.3f s\n", cp
    printf "  zrlconv-cli INPUT OUT   %8.3f s  %6.1f MB/s  %5.1f x cp (target at most 3, the flush included)\n", t, size / t, t / cp
}'
headline_per_mb=$(awk -v t="$cli_time" -v size="$size" 'BEGIN {printf "%.6f", t / size}')
echo

large="$work/events-10m.zrl2"
generate "$large" events 10000000
large_time=$(median_seconds "$cli" "$large" "$work/out.zrl1")
awk -v t="$large_time" -v base="$cli_time" -v size="$(megabytes "$large")" 'BEGIN {
    printf "scaling: 10,000,000 events, %.1f MB: %.3f s, %.1f x the headline (target at most 10.5)\n", size, t, t / base
}'
echo

cut="$work/cut.zrl2"
head -c 300000000 "$large" >"$cut"
sync "$cut"
echo "peak resident memory (target at most 64 MB each, whatever the record's size):"
printf "  1,000,000 events into a file          %6.1f MB\n" "$(peak_mb "$headline" "$work/out.zrl1")"
printf "  10,000,000 events into a file         %6.1f MB\n" "$(peak_mb "$large" "$work/out.zrl1")"
printf "  10,000,000 events, pipe into a pipe   %6.1f MB\n" "$(peak_mb "$large" -)"
printf "  10,000,000 events cut off at 300 MB   %6.1f MB\n" "$(peak_mb "$cut" "$work/out.zrl1")"
echo

QT_QPA_PLATFORM=offscreen build-bench/bench/window_bench "$large" "$runs" 2>/dev/null
rm -f "$large" "$cut"
echo

echo "pathological inputs, time per MB against the headline's $(awk -v p="$headline_per_mb" 'BEGIN {printf "%.2f", p * 1000}') ms/MB (target at most 3 x):"
pathological() {
    local name=$1
    shift
    local input="$work/$name.zrl2"
    generate "$input" "$@"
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

build-bench/bench/phases_bench "$headline" "$work/out.zrl1" "$runs"
