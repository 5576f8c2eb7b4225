#!/usr/bin/env bash
# Two scripts/build at once on one new build tree while a third script is at
# work there: each says in one line that it waits, and once the tree is free
# both configure and build it, one after the other, without an error.
# Usage: BuildTree.sh CHECKOUT
set -euo pipefail
source=$1
work=$(mktemp -d /tmp/tallyport-buildtree.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A plain tree of the test's own, whatever tree the suite runs from.
unset TP_SANITIZE TP_BUILD_TYPE
export TP_BUILD_DIR=$work/build TP_JOBS=1
mkdir "$TP_BUILD_DIR"
line="scripts/build: another scripts/build, scripts/test or scripts/demo is at work in $TP_BUILD_DIR; waiting until it is done."
# The script at work: it holds the tree as the scripts do, and keeps its
# hold to itself.
exec 8< "$TP_BUILD_DIR"
flock -n 8
# A target with nothing to compile: what is tried is the configuration and
# the build's own files, which two builds at once overwrote.
declare -A pid
for b in a b; do
  "$source/scripts/build" list_install_components > "$work/$b.out" 2> "$work/$b.err" 8<&- &
  pid[$b]=$!
done
for b in a b; do
  for _ in $(seq 1 300); do [ -s "$work/$b.err" ] && break; sleep 0.1; done
  [ "$(cat "$work/$b.err")" = "$line" ] || fail "build $b said: $(cat "$work/$b.err")"
done
[ ! -e "$TP_BUILD_DIR/CMakeCache.txt" ] || fail "a build that waits configured the tree"
exec 8<&-
for b in a b; do
  status=0
  wait "${pid[$b]}" || status=$?
  [ "$status" -eq 0 ] || fail "build $b ended with $status: $(cat "$work/$b.err" "$work/$b.out")"
  [ "$(cat "$work/$b.err")" = "$line" ] || fail "build $b said more: $(cat "$work/$b.err")"
done
[ -f "$TP_BUILD_DIR/build.ninja" ] || fail "the tree was not configured"
