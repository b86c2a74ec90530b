#!/usr/bin/env bash
# Prepares a demo device for scripts/run.sh and prints its root folder: a
# folder BUILD_DIR/demo-ipod that looks like an iPod (iPod_Control/iTunes with
# a database), made with the project's own tool. The window program finds it
# when the folder is named in TRACKLARK_VOLUMES. An existing demo device is
# kept as it is (the user's edits stay); delete the folder to start afresh.
#
# Usage: scripts/make-demo-device.sh BUILD_DIR
# Needs: BUILD_DIR/bin/tracklark-db; sox and lame for the songs.
set -euo pipefail

build=${1:?usage: make-demo-device.sh BUILD_DIR}
tool="$build/bin/tracklark-db"
root="$build/demo-ipod"

say() { echo "make-demo-device: $*" >&2; }

if [[ -f "$root/iPod_Control/iTunes/iTunesDB" ]]; then
  (cd "$root" && pwd)
  exit 0
fi
if [[ ! -x "$tool" ]]; then
  say "$tool is missing; build the project first"
  exit 1
fi

rm -rf "$root"
mkdir -p "$root"
"$tool" init "$root" --name "Demo iPod" >&2

# Two ordinary playlists; new-playlist prints the name it gave.
new_playlist() {
  local made
  made=$("$tool" new-playlist "$root")
  "$tool" rename-playlist "$root" "$made" "$1" >&2
}
new_playlist "Road Trip"
new_playlist "Quiet Evening"

if ! "$tool" --help | grep -qE '^ +add +'; then
  say "this tracklark-db has no 'add' command yet: the demo device has playlists but no songs"
  (cd "$root" && pwd)
  exit 0
fi
if ! command -v sox >/dev/null || ! command -v lame >/dev/null; then
  say "sox or lame is missing (scripts/install-deps.sh installs them): no songs added"
  (cd "$root" && pwd)
  exit 0
fi

songs=$(mktemp -d)
trap 'rm -rf "$songs"' EXIT

# A few seconds of a chord, so each song sounds different.
tone() {  # FILE FREQUENCY...
  local file=$1
  shift
  local notes=()
  for f in "$@"; do notes+=(sine "$f"); done
  sox -q -n -r 44100 -c 2 "$file" synth 4 "${notes[@]}" fade 0.2 4 0.8 gain -6
}

# An MP3 with ID3 tags from lame's own options.
mp3() {  # NAME TITLE ARTIST ALBUM YEAR GENRE FREQUENCY...
  local name=$1 title=$2 artist=$3 album=$4 year=$5 genre=$6
  shift 6
  tone "$songs/$name.wav" "$@"
  lame --quiet --add-id3v2 --tt "$title" --ta "$artist" --tl "$album" --ty "$year" \
    --tg "$genre" --tc "Track Lark demo" "$songs/$name.wav" "$songs/$name.mp3"
  rm "$songs/$name.wav"
}

mp3 morning "Morning Light" "Aurora Lane" "First Steps" 2023 Pop 440 554 659
mp3 city "City Rain" "Aurora Lane" "First Steps" 2023 Pop 392 494 587
mp3 northern "Northern Road" "The Tidewaters" "Salt and Stone" 2021 Folk 330 415 494
mp3 harbor "Harbor Lights" "The Tidewaters" "Salt and Stone" 2021 Folk 294 370 440
mp3 copper "Copper Sky" "Mina Sol" "Desert Radio" 2019 Rock 196 247 294
mp3 tide "Slow Tide" "Mina Sol" "Desert Radio" 2019 Rock 262 330 392
# WAV files carry no ID3 tags; their file names become their titles.
tone "$songs/Field Recording.wav" 220 277 330
tone "$songs/Tuning Note.wav" 440

"$tool" add "$root" --playlist "Road Trip" \
  "$songs/morning.mp3" "$songs/city.mp3" "$songs/northern.mp3" "$songs/copper.mp3" >&2
"$tool" add "$root" --playlist "Quiet Evening" \
  "$songs/harbor.mp3" "$songs/tide.mp3" "$songs/Field Recording.wav" >&2
"$tool" add "$root" "$songs/Tuning Note.wav" >&2

(cd "$root" && pwd)
