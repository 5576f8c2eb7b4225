#!/usr/bin/env bash
# scripts/demo's start of its program without a display, ended by Ctrl+C (a
# SIGINT to the whole job, as a terminal sends it): the program ran on a
# virtual screen, and nothing of the run is left in its temporary folder.
# Usage: DemoStart.sh CHECKOUT
set -euo pipefail
source=$1
work=$(mktemp -d /tmp/tallyport-demostart.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$source/scripts/lib/demodb.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/tmp" "$work/demo"
unset DISPLAY WAYLAND_DISPLAY
# Each job a process group of its own, which gets SIGINT as a terminal's job does.
set -m
(cd "$work/demo" && TMPDIR=$work/tmp start_demo sh -c 'echo "$DISPLAY" > ready; exec sleep 60') > /dev/null &
job=$!
set +m
for _ in $(seq 1 300); do [ -s "$work/demo/ready" ] && break; sleep 0.1; done
[ -s "$work/demo/ready" ] || fail "the program did not start"
[[ $(cat "$work/demo/ready") == :* ]] || fail "the program had no virtual screen: $(cat "$work/demo/ready")"
kill -INT -- -"$job"
wait "$job" || true
[ -z "$(ls -A "$work/tmp")" ] || fail "Ctrl+C left in the temporary folder: $(ls -A "$work/tmp")"
