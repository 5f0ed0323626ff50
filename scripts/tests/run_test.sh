#!/usr/bin/env bash
# scripts/run started from another folder: the game runs in that folder, so the paths given to
# it are the caller's, and whether a window opens is the game's choice (no --headless is added,
# so a video driver asked for by name gets its window). The build is stood in for by a fake
# checkout; the real game (the first argument) then shows it keeps relative paths where it runs.
# Usage: run_test.sh path/to/laneweave
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tmp/checkout/scripts" "$tmp/checkout/build/release/app" "$tmp/elsewhere"
cp "$src/scripts/run" "$tmp/checkout/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$tmp/checkout/scripts/setup"
printf '#!/bin/sh\necho build/release\n' >"$tmp/checkout/scripts/build"
cat >"$tmp/checkout/build/release/app/laneweave" <<'FAKE'
#!/bin/sh
echo "cwd=$(pwd)"
echo "args=$*"
echo "source=$GAME_SOURCE_DIR"
FAKE
chmod +x "$tmp/checkout/scripts/"* "$tmp/checkout/build/release/app/laneweave"
checkout=$(cd "$tmp/checkout" && pwd)
here=$(cd "$tmp/elsewhere" && pwd)

for driver in offscreen ""; do
  out=$(cd "$here" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" \
        ../checkout/scripts/run --race Progression_0 --frames 400 --screenshot race.png --data saves)
  grep -qx "cwd=$here" <<<"$out" || fail "the game did not start in the caller's folder: $out"
  grep -qx "args=--race Progression_0 --frames 400 --screenshot race.png --data saves" <<<"$out" ||
    fail "the options reached the game changed (SDL_VIDEODRIVER='$driver'): $out"
  grep -qx "source=$checkout" <<<"$out" || fail "GAME_SOURCE_DIR is not the checkout: $out"
done

# The game itself writes relative paths where it runs.
(cd "$here" && GAME_SOURCE_DIR=$src "$game" --headless --frames 3 --screenshot shot.png --data saves >/dev/null 2>&1) ||
  fail "the game's run failed"
[ -s "$here/shot.png" ] || fail "no shot.png in the folder the game ran in"
[ -d "$here/saves" ] || fail "no saves folder in the folder the game ran in"
echo "scripts/run keeps the caller's folder and the game's choice of a window"
