#!/usr/bin/env bash
# Start-up time as a user sees it: starts the program under a private X server with a new,
# private profile, waits until its window is mapped (with a book, until the window that names
# the book is: the program may show another window first) and, with a book, until Home shows all
# it read (on a big book its year's figures, insights and small calendar are read beside the
# window and arrive after it; the program says so in its "vesmor.startup" logging category, asked
# for here), prints the seconds each took and the peak memory of the process, then quits it.
#   bench/startup-time.sh [--runs N] [--first-start] [PROGRAM [BOOK]]
# PROGRAM defaults to the Release build (build-release/src/vesmor), else build/src/vesmor. With
# BOOK (a data file, such as one bench/make_book writes), a copy of it is the profile's data
# file, so the window shows that book; without, the program starts on an empty profile.
# Each profile is started once untimed first, so the timed start is the one a user meets every
# day (data file and preferences already written); --first-start times that very first start.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1
first_start=false
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --first-start) first_start=true; shift ;;
    *) break ;;
  esac
done
program=${1:-}
if [ -z "$program" ]; then
  program=build-release/src/vesmor
  [ -x "$program" ] || program=build/src/vesmor
fi
book=${2:-}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
[ -z "$book" ] || [ -f "$book" ] || { echo "no book at $book" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vesmor-startup.XXXXXX")
server=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: the program keeps one instance per user, and others may run theirs.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"

one_run() {
  local profile="$work/profile-$1"
  mkdir -p "$profile/config/Vesmor" "$profile/data" "$profile/cache"
  mkdir -m 0700 "$profile/run"
  if [ -n "$book" ]; then
    cp "$book" "$profile/Book.vsm"
    printf '{"dataFilePath": "%s"}\n' "$profile/Book.vsm" >"$profile/config/Vesmor/Vesmor.json"
  fi
  $first_start || start_and_quit "$profile" "$1" false
  start_and_quit "$profile" "$1" true
}

# Starts the program on PROFILE, waits for its window, reports the time when TIMED is true,
# then quits it.
start_and_quit() {
  local profile=$1 run=$2 timed=$3
  local start end
  start=$(date +%s.%N)
  HOME=$profile XDG_RUNTIME_DIR=$profile/run XDG_CONFIG_HOME=$profile/config XDG_DATA_HOME=$profile/data \
    XDG_CACHE_HOME=$profile/cache QT_LOGGING_RULES="vesmor.startup.info=true" QT_FORCE_STDERR_LOGGING=1 \
    "$program" >"$profile/output" 2>&1 &
  app=$!
  # Polled every 10 ms: xdotool's own --sync sleeps half a second between looks, which rounds
  # every start up to the next half second. The book's window is titled after its file.
  local window="" deadline=$((SECONDS + 300)) title=()
  [ -z "$book" ] || title=(--all --name '^Book')
  while [ -z "$window" ] && [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null; do
    window=$(xdotool search --onlyvisible --pid "$app" "${title[@]}" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] || sleep 0.01
  done
  end=$(date +%s.%N)
  if [ -z "$window" ]; then
    echo "run $run: no window within 300 s" >&2
    cat "$profile/output" >&2
    exit 1
  fi
  if $timed; then
    # A book opens on Home, which logs its line once, the first time it shows all it read; polled
    # as the window is. An empty profile shows its welcome page instead.
    local complete=""
    if [ -n "$book" ]; then
      while [ -z "$complete" ] && [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null; do
        if grep -q 'vesmor.startup: Home complete' "$profile/output"; then
          complete=$(date +%s.%N)
        else
          sleep 0.01
        fi
      done
      if [ -z "$complete" ]; then
        echo "run $run: Home not complete within 300 s" >&2
        cat "$profile/output" >&2
        exit 1
      fi
    fi
    local peak
    peak=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$app/status")
    awk -v run="$run" -v start="$start" -v end="$end" -v complete="$complete" -v peak="$peak" \
      'BEGIN {
         printf "run %s: window after %.2f s, ", run, end - start
         if (complete != "") printf "Home complete after %.2f s, ", complete - start
         printf "peak memory %s MiB\n", peak
       }'
  fi
  # Quit as a user does, then give the program time to finish its work (the quit waits for it).
  xdotool key --window "$window" ctrl+q 2>/dev/null || true
  for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

for run in $(seq "$runs"); do
  one_run "$run"
done
