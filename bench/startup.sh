#!/usr/bin/env bash
# The desktop program's start-up in a window (docs/performance.md): whole-
# process wall time of `escape_rooms SCENE --frames 1 --screenshot shot.png`
# over RUNS runs (9 unless told) on a generated scene of 2,000 sprites, after
# one untimed run; prints each time and the minimum, median and maximum.
# Uses the display in $DISPLAY, else starts Xvfb on a free display for the
# run. The program is $PROGRAM, else build-release/app/escape_rooms (built
# with BUILD_TYPE=Release BUILD_DIR=$PWD/build-release bash tools/build.sh);
# with $BASELINE (another build of the program) the two take turns, run by
# run, and each gets its figures.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PROGRAM="${PROGRAM:-$ROOT/build-release/app/escape_rooms}"
RUNS="${RUNS:-9}"
programs=("$PROGRAM")
[[ -n "${BASELINE:-}" ]] && programs=("$BASELINE" "$PROGRAM")
for p in "${programs[@]}"; do
  if [[ ! -x "$p" ]]; then
    echo "startup.sh: no program at $p (build it, or set PROGRAM or BASELINE)" >&2
    exit 1
  fi
done
if ! [[ "$RUNS" =~ ^[1-9][0-9]*$ ]]; then
  echo "startup.sh: RUNS must be a whole number above 0, not \"$RUNS\"" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/startup.XXXXXX")"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
  command -v Xvfb >/dev/null || { echo "startup.sh: no DISPLAY and no Xvfb" >&2; exit 1; }
  for n in $(seq 90 120); do
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  [[ -n "$xvfb_pid" ]] || { echo "startup.sh: no free display for Xvfb" >&2; exit 1; }
  for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X${DISPLAY#:}" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
fi

# The scene: a camera, the room's picture, 2,000 sprites of 40 pictures in a
# grid of 50 x 40 over the frame (five sorting orders, one in ten turned) and
# one line of text in a screen-space canvas.
pictures=(gem_blue gem_gold gem_green gem_orange gem_red gem_violet star arrow avatar1 avatar2
  shape_circle_blue shape_circle_gold shape_circle_green shape_circle_orange shape_circle_pink
  shape_circle_red shape_circle_teal shape_circle_violet shape_diamond_blue shape_diamond_gold
  shape_diamond_green shape_diamond_orange shape_diamond_pink shape_diamond_red shape_diamond_teal
  shape_diamond_violet shape_square_blue shape_square_gold shape_square_green shape_square_orange
  shape_square_pink shape_square_red shape_square_teal shape_square_violet shape_triangle_blue
  shape_triangle_gold shape_triangle_green shape_triangle_orange shape_triangle_pink shape_triangle_red)
{
  printf '{"name": "startup_bench", "objects": [\n'
  printf ' {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic_size": 3.2, "background": [0.1, 0.1, 0.12]}]},\n'
  printf ' {"name": "Room", "scale": 0.01, "children": [\n'
  printf '  {"name": "Bg", "components": [{"type": "SpriteRenderer", "sprite": "room_bg", "size": [1280, 640]}]}'
  for ((i = 0; i < 2000; ++i)); do
    x=$(( (i % 50) * 256 / 10 - 627 )) y=$(( (i / 50) * 16 - 312 ))
    rot=0
    (( i % 10 == 3 )) && rot=$(( (i * 37) % 360 ))
    printf ',\n  {"name": "s%d", "position": [%d, %d], "rotation": %d, "components": [{"type": "SpriteRenderer", "sprite": "%s", "size": [28, 28], "sorting_order": %d}]}' \
      "$i" "$x" "$y" "$rot" "${pictures[i % ${#pictures[@]}]}" $(( i % 5 + 1 ))
  done
  printf '\n ]},\n'
  printf ' {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "screen_space": true, "sorting_order": 100}], "children": [\n'
  printf '  {"name": "title", "components": [{"type": "RectTransform", "width": 600, "height": 50, "anchored_position": [0, 285]},'
  printf ' {"type": "Text", "text": "2,000 sprites", "font_size": 22, "color": [1, 1, 1], "alignment": "middle_center"}]}\n'
  printf ' ]}\n]}\n'
} >"$work/scene.json"

run_once() {  # program, its data folder
  rm -f "$work/run/shot.png"
  (cd "$work/run" && ER_DATA_DIR="$2" "$1" "$work/scene.json" --frames 1 --screenshot shot.png \
    >"$work/out.log" 2>&1) || { echo "startup.sh: the run of $1 failed:" >&2; cat "$work/out.log" >&2; exit 1; }
  [[ -s "$work/run/shot.png" ]] || { echo "startup.sh: $1 wrote no screenshot" >&2; cat "$work/out.log" >&2; exit 1; }
}

mkdir -p "$work/run"
declare -A times
for i in "${!programs[@]}"; do
  mkdir -p "$work/data$i"
  run_once "${programs[i]}" "$work/data$i"  # untimed: the files in the page cache, the data folder made
done
for ((r = 1; r <= RUNS; ++r)); do
  for i in "${!programs[@]}"; do
    t0=$EPOCHREALTIME
    run_once "${programs[i]}" "$work/data$i"
    t1=$EPOCHREALTIME
    times[$i]+="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }') "
  done
done
for i in "${!programs[@]}"; do
  echo "${programs[i]}"
  echo "  runs (ms): ${times[$i]}"
  tr ' ' '\n' <<<"${times[$i]}" | grep . | sort -n | awk '{ t[NR] = $1 } END {
    printf "  min %.1f ms, median %.1f ms, max %.1f ms over %d runs\n", t[1], t[int((NR + 1) / 2)], t[NR], NR }'
done
echo "load: $(uptime | sed 's/.*load average/load average/')"
