#!/usr/bin/env bash
# Runs the program as a new user would and checks its exit status and what it prints.
# Arguments: the program, an existing resource folder, and a folder for this run's files.
set -uo pipefail
program=$1
resources=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
failures=0

# expect STATUS STREAM TEXT -- COMMAND...: the command ends with STATUS and prints TEXT on STREAM.
expect() {
  local status=$1 stream=$2 text=$3
  shift 4
  "$@" >"$work/stdout" 2>"$work/stderr"
  local actual=$?
  if [ "$actual" -ne "$status" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "FAILED: $* ended with $actual (not $status) or printed no '$text' on $stream:" >&2
    cat "$work/stdout" "$work/stderr" >&2
    failures=$((failures + 1))
  fi
}

expect 1 stderr "no display found" -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --resources "$resources"
expect 1 stderr "run with --headless" -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" --resources "$resources"
expect 1 stderr "resource folder '$work/none' does not exist" -- "$program" --headless --frames 1 --resources "$work/none"
expect 0 stdout "vantrels: 60 frames run with seed 7; save folder $work/save/" -- \
  "$program" --headless --frames 60 --seed 7 --save-dir "$work/save" --resources "$resources"
if [ "$(wc -l <"$work/stdout")" -ne 1 ]; then
  echo "FAILED: a headless run printed more than its one closing line" >&2
  failures=$((failures + 1))
fi
expect 2 stderr "--help explains each option" -- "$program" --frames
for option in --headless --windowed --fullscreen "--frames N" "--seed S" "--save-dir DIR" "--resources DIR" \
  "--screenshot FILE" "-h, --help"; do
  expect 0 stdout "  $option " -- "$program" --help
done
if [ "$(wc -l <"$work/stdout")" -lt 10 ]; then
  echo "FAILED: --help printed less than a line per option" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
