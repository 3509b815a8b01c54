#!/usr/bin/env bash
# Takes screenshots of the window under Xvfb, driven with real keys:
# docs/window.png after opening and converting the example record, and
# docs/window-progress.png while a generated record of ten million events is
# converted, its progress bar showing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}" "${DISPLAY_TEST_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 2 --target zrlconv generate-record >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zrlconv-screenshot-XXXXXX")
app=""
xvfb=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# A display number nobody uses, chosen by Xvfb itself.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# The first visible window of the program with this title.
await_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window \"$1\" appeared" >&2; exit 1; }
    xdotool windowfocus --sync "$id"
    echo "$id"
}

# Waits until the window has done its work: it takes no processor time for
# half a second.
await_rest() {
    local before after
    while :; do
        before=$(awk '{print $14 + $15}' "/proc/$app/stat")
        sleep 0.5
        after=$(awk '{print $14 + $15}' "/proc/$app/stat")
        [ $((after - before)) -le 1 ] && return
    done
}

build/window/zrlconv &
app=$!
window=$(await_window "ZRLConv - Export ZRL 2 do ZRL 1")
xdotool windowmove --sync "$window" 0 0

# Otevřít opens the file dialog, where the file name is typed; then Konvertovat.
xdotool key alt+o
await_window "Otevřít" >/dev/null
xdotool type --delay 20 "$PWD/examples/season.zrl2"
xdotool key Return
await_rest
xdotool key alt+k
await_rest

mkdir -p docs
import -window "$window" docs/window.png
echo "docs/window.png"

# The same window opening a large record, then converting it: the bar shows
# after half a second of the conversion.
build/bench/generate-record events 10000000 >"$work/large.zrl2"
xdotool key alt+o
await_window "Otevřít" >/dev/null
xdotool type --delay 20 "$work/large.zrl2"
xdotool key Return
await_window "ZRLConv - Export ZRL 2 do ZRL 1" >/dev/null
await_rest
xdotool key alt+k
sleep 1.2
import -window "$window" docs/window-progress.png
echo "docs/window-progress.png"
