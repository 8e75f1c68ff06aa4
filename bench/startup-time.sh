#!/usr/bin/env bash
# How long Vesmor takes from its start to its first main window on screen.
#
# Usage: bench/startup-time.sh [--runs N] [--program PATH] [DATA_FILE]
#   --runs     how many starts to time (default 5)
#   --program  the vesmor binary (default build-release/src/vesmor, else build/src/vesmor)
#   DATA_FILE  a data file to start on (a copy is made for every run); without it the program
#              starts with an empty profile, as on its first run
#
# Every run gets a new private profile (HOME and XDG folders) and its own X server with a
# window manager, so that nothing of an earlier run or of another user's Vesmor is reused. The
# time runs from starting the process until the window manager takes on a main window ("…
# Vesmor" in its title) to show it; the program is then asked to quit (SIGTERM, which quits the careful way) and
# must end. Prints one line per run and the median. Needs bash 5, Xvfb, openbox and xprop.
set -u
runs=5
program=""
data=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2;;
    --program) program=$2; shift 2;;
    -h|--help) sed -n '2,15p' "$0"; exit 0;;
    -*) echo "startup-time: unknown option $1" >&2; exit 2;;
    *) data=$1; shift;;
  esac
done
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$program" ]; then
  for candidate in "$here/build-release/src/vesmor" "$here/build/src/vesmor"; do
    [ -x "$candidate" ] && { program=$candidate; break; }
  done
fi
[ -x "$program" ] || { echo "startup-time: no vesmor binary (build it, or give --program)" >&2; exit 1; }
[ -z "$data" ] || [ -f "$data" ] || { echo "startup-time: no data file $data" >&2; exit 1; }
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "startup-time: $tool is missing (apt-get install xvfb openbox x11-utils)" >&2; exit 1; }
done

cleanup() {
  [ -n "${vpid:-}" ] && kill "$vpid" 2>/dev/null
  [ -n "${wmpid:-}" ] && kill "$wmpid" 2>/dev/null
  [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
  [ -n "${profile:-}" ] && rm -rf "$profile"
}
trap cleanup EXIT

times=()
for run in $(seq 1 "$runs"); do
  profile=$(mktemp -d /tmp/vesmor-startup.XXXXXX)
  mkdir -p "$profile/run" "$profile/config/Vesmor" "$profile/data" && chmod 700 "$profile/run"
  if [ -n "$data" ]; then
    copy="$profile/$(basename "$data")"
    cp "$data" "$copy"
    printf '{\n    "dataFilePath": "%s"\n}\n' "$copy" >"$profile/config/Vesmor/Vesmor.json"
  fi
  disp=:$(( 200 + RANDOM % 300 ))
  Xvfb "$disp" -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 1 50); do DISPLAY=$disp xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$disp openbox >/dev/null 2>&1 &
  wmpid=$!
  for _ in $(seq 1 100); do
    DISPLAY=$disp xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done

  # One watcher for the whole run, started before the program: the window manager lists every
  # window it takes on in _NET_CLIENT_LIST, and the first one titled "… Vesmor" is the main
  # window (the splash card has no title). A loop of xdotool calls would add the start of a
  # process to every look, half a second on a busy machine.
  exec 3< <(DISPLAY=$disp timeout 90 xprop -root -spy _NET_CLIENT_LIST 2>/dev/null)
  read -r -u 3 _ # the list before the start
  start=$EPOCHREALTIME
  HOME=$profile XDG_RUNTIME_DIR=$profile/run XDG_CONFIG_HOME=$profile/config XDG_DATA_HOME=$profile/data \
    DISPLAY=$disp QT_QPA_PLATFORM=xcb "$program" >"$profile/program.log" 2>&1 &
  vpid=$!
  shown=""
  seen=" "
  while [ -z "$shown" ] && read -r -t 60 -u 3 line; do
    at=$EPOCHREALTIME
    for id in ${line//,/ }; do
      [[ $id == 0x* && $seen != *" $id "* ]] || continue
      seen+="$id "
      title=$(DISPLAY=$disp xprop -id "$id" _NET_WM_NAME WM_NAME 2>/dev/null)
      if [[ $title == *'Vesmor"'* ]]; then
        shown=$at
        break
      fi
    done
  done
  exec 3<&-
  if [ -z "$shown" ]; then
    echo "run $run: no main window within 60 s (log: $profile/program.log)" >&2
    exit 1
  fi
  seconds=$(echo "$shown - $start" | bc -l)
  times+=("$seconds")
  printf 'run %d: first window after %.3f s\n' "$run" "$seconds"

  kill -TERM "$vpid"
  for _ in $(seq 1 300); do kill -0 "$vpid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$vpid" 2>/dev/null; then
    echo "run $run: the program did not quit within 30 s" >&2
    exit 1
  fi
  wait "$vpid" 2>/dev/null
  vpid=""
  kill "$wmpid" 2>/dev/null; wait "$wmpid" 2>/dev/null; wmpid=""
  kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; xpid=""
  rm -rf "$profile"; profile=""
done

median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
printf 'median of %d runs: %.3f s (%s)\n' "$runs" "$median" "$(uptime | sed 's/.*load/load/')"
