#!/usr/bin/env bash
# The demo databases of scripts/demo, with both makers: CASE is empty (a 0-byte
# file), halfmade (a database with a part of the demo's tables), stopped (a
# maker killed, or ended by a termination signal, while it makes the
# database), inuse (a database another program holds), heldmaking (a file
# under the making name that another program holds), together (two makers at
# once on one database) or twice (scripts/demo started twice at once).
# Usage: DemoDatabase.sh CASE TP-MAKEDEMO TP-MAKESUITEDEMO CHECKOUT
set -euo pipefail
case_=$1 source=$4
work=$(mktemp -d /tmp/tallyport-demodb.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The embedded engine's locks of the test's own.
export FIREBIRD_LOCK=$work/lock
# Under the sanitizers, what the makers say stays theirs alone: the leak
# check's list of the suppressions it used is left out.
[ -z "${LSAN_OPTIONS:-}" ] || export LSAN_OPTIONS=$LSAN_OPTIONS:print_suppressions=0
source "$source/scripts/lib/demodb.sh"
fail() { echo "FAIL ($(basename "$maker"), $case_): $*" >&2; exit 1; }
isql=(isql-fb -q -bail -user SYSDBA -password masterkey)
isql() { "${isql[@]}" "$@"; }

# What a maker says when it finds another maker, or a demo, at work in the folder.
busy_line() { echo "$(basename "$maker"): another maker, or scripts/demo, is at work in $dir; made nothing."; }
# What scripts/demo says, whichever demo it makes, when another demo or a
# maker is at work in the folder, found by the maker or by scripts/demo.
demo_busy_line() { echo "scripts/demo: another scripts/demo, or a demo maker, is at work in $dir; this one ends."; }

# Attaches isql to the database FILE as another program that holds it,
# reading its statements from a pipe that stays open on descriptor 3; waits
# until it has answered, as a look at the file's lock before that would make
# its attach fail. Sets `holder`.
hold() {
  local file=$1 fifo=$work/hold
  rm -f "$fifo" "$work/held"
  mkfifo "$fifo"
  isql "$file" < "$fifo" > "$work/held" &
  holder=$!
  exec 3> "$fifo"
  echo "select 'held' from rdb\$database;" >&3
  for _ in $(seq 1 300); do grep -qs held "$work/held" && break; sleep 0.1; done
  grep -qs held "$work/held" || fail "the holder did not attach to $file"
}
release() {
  exec 3>&-
  wait "$holder"
}

# The database is a demo database, and nothing made under the other name is left.
made() {
  "$maker" --check "$db" > /dev/null || fail "$1: no demo database"
  [ ! -e "$db.making" ] || fail "$1: the file made under another name is left"
}

# One line on standard error, the one given.
said_only() {
  local file=$1 line=$2 what=$3
  [ "$(cat "$file")" = "$line" ] || fail "$what said: $(cat "$file")"
}

for maker in "$2" "$3"; do
  dir=$work/$(basename "$maker")
  mkdir -p "$dir"
  db=$dir/demo.fdb
  case $case_ in
  empty|halfmade)
    if [ "$case_" = empty ]; then
      : > "$db"
    else
      printf "create database '%s' user SYSDBA password 'masterkey';\ncreate table HOTSYS (A integer);\ncommit;\n" \
        "$db" | isql
    fi
    said=$(drop_broken_demo "$maker" "$db")
    echo "$said"
    [[ $said == "scripts/demo: $db cannot be used as the demo database ("*"); making it anew." ]] ||
      fail "said: $said"
    [ "$(wc -l <<< "$said")" -eq 1 ] || fail "more than one line"
    [ ! -e "$db" ] || fail "the file is still there"
    "$maker" "$db" "$source" > /dev/null
    "$maker" --check "$db" || fail "made anew, it is no demo database"
    ;;
  stopped)
    # Killed, or ended by a termination signal, which ends a maker at once.
    for signal in KILL TERM; do
      rm -f "$db"
      # Stopped in the engine: its locks go to a folder of their own.
      FIREBIRD_LOCK=$work/stopped-lock-$signal "$maker" "$db" "$source" > /dev/null &
      pid=$!
      for _ in $(seq 1 300); do [ -s "$db.making" ] && break; sleep 0.1; done
      [ -s "$db.making" ] || fail "no file made under another name"
      kill -s "$signal" "$pid"
      wait "$pid" || true
      [ ! -e "$db" ] || fail "a maker stopped by SIG$signal left the database"
      # The next demo makes it; the stopped run's file is not taken for it,
      # and the folder it held is free.
      drop_broken_demo "$maker" "$db"
      "$maker" "$db" "$source" > /dev/null
      made "made after a maker stopped by SIG$signal"
    done
    ;;
  inuse)
    "$maker" "$db" "$source" > /dev/null
    # Another program's attachment: the check cannot open it meanwhile.
    hold "$db"
    inode=$(stat -c %i "$db")
    checked=0
    "$maker" --check "$db" > /dev/null || checked=$?
    [ "$checked" -eq 3 ] || fail "the check of a database in use answered $checked"
    said=$(drop_broken_demo "$maker" "$db")
    [ -z "$said" ] || fail "said: $said"
    # Neither maker replaces it, nor looks into it.
    status=0
    "$maker" "$db" "$source" > /dev/null 2> "$work/err" || status=$?
    [ "$status" -eq 3 ] || fail "the maker ended with $status on a database in use"
    said_only "$work/err" "$(basename "$maker"): $db is open in another program, a demo that runs perhaps; left it as it is." \
      "the maker"
    [ "$(stat -c %i "$db")" = "$inode" ] || fail "the database in use was replaced"
    [ ! -e "$db.making" ] || fail "a file made under another name is left"
    release
    made "the database once free"
    ;;
  heldmaking)
    # A program that looks at a file under the making name, one an older maker left.
    printf "create database '%s' user SYSDBA password 'masterkey';\ncommit;\n" "$db.making" | isql
    hold "$db.making"
    status=0
    "$maker" "$db" "$source" > /dev/null 2> "$work/err" || status=$?
    [ "$status" -eq 3 ] || fail "the maker ended with $status"
    said_only "$work/err" "$(basename "$maker"): $db.making is open in another program; left it and made nothing." "the maker"
    [ ! -e "$db" ] || fail "a database was made"
    echo "select 'still' from rdb\$database;" >&3
    for _ in $(seq 1 300); do grep -qs still "$work/held" && break; sleep 0.1; done
    grep -qs still "$work/held" || fail "the file the holder has open was taken from it"
    release
    "$maker" "$db" "$source" > /dev/null
    made "made once the file was free"
    ;;
  together)
    # A folder that another maker, or a demo, holds: nothing is touched there.
    exec 8< "$dir"
    flock -n 8
    status=0
    "$maker" "$db" "$source" > /dev/null 2> "$work/err" || status=$?
    [ "$status" -eq 3 ] || fail "the maker in a held folder ended with $status"
    said_only "$work/err" "$(busy_line)" "the maker in a held folder"
    [ -z "$(ls -A "$dir")" ] || fail "the maker in a held folder made $(ls -A "$dir")"
    exec 8<&-
    # Two at once, on no database and on the one there (the exporter's maker
    # keeps it, the suite's makes it again).
    for round in 1 2 3 4 5 6; do
      [ $((round % 2)) -eq 0 ] || rm -f "$db"
      "$maker" "$db" "$source" > /dev/null 2> "$work/a.err" & a=$!
      "$maker" "$db" "$source" > /dev/null 2> "$work/b.err" & b=$!
      sa=0 sb=0
      wait "$a" || sa=$?
      wait "$b" || sb=$?
      for r in "a $sa" "b $sb"; do
        read -r name status <<< "$r"
        case $status in
          0) said_only "$work/$name.err" "" "round $round, a maker that made it" ;;
          3) said_only "$work/$name.err" "$(busy_line)" "round $round, a maker that left it to the other" ;;
          *) fail "round $round: a maker ended with $status: $(cat "$work/$name.err")" ;;
        esac
      done
      [ "$sa" -eq 0 ] || [ "$sb" -eq 0 ] || fail "round $round: neither made it"
      made "round $round"
    done
    ;;
  twice)
    # As scripts/demo: the exporter's demo database is made each time (and kept
    # while it is usable), the suite's when it is missing. The program that
    # follows is isql on the database, with its statements from a pipe.
    when=always
    [ "$(basename "$maker")" = tp-makedemo ] || when=missing
    start() {
      local name=$1
      rm -f "$work/$name.in" "$work/$name.said"
      mkfifo "$work/$name.in"
      (take_demo "$maker" "$db" "$source" "$when" > /dev/null 2> "$work/$name.err" &&
        exec "${isql[@]}" "$db" < "$work/$name.in" > "$work/$name.said") &
    }
    for round in 1 2 3; do
      [ "$round" -eq 2 ] || rm -f "$db"
      start a; a=$!
      start b; b=$!
      # The pipes open without waiting for the program that reads them.
      exec 4<> "$work/a.in" 5<> "$work/b.in"
      status=0
      wait -n -p ended "$a" "$b" || status=$?
      [ "$status" -ne 0 ] || fail "round $round: both started their demo"
      [ "$status" -eq 3 ] || fail "round $round: the second ended with $status"
      if [ "$ended" = "$a" ]; then loser=a winner=b runs=$b in=5; else loser=b winner=a runs=$a in=4; fi
      said_only "$work/$loser.err" "$(demo_busy_line)" "round $round, the second"
      echo "select 'running' from rdb\$database;" >&"$in"
      for _ in $(seq 1 300); do grep -qs running "$work/$winner.said" && break; sleep 0.1; done
      grep -qs running "$work/$winner.said" || fail "round $round: the first did not start its demo: $(cat "$work/$winner.err")"
      # A third while the demo runs: it says so and leaves the demo to it.
      status=0
      (take_demo "$maker" "$db" "$source" "$when" > /dev/null 2> "$work/c.err") || status=$?
      [ "$status" -eq 3 ] || fail "round $round: a third, started while the demo ran, ended with $status"
      said_only "$work/c.err" "$(demo_busy_line)" "round $round, the third"
      exec 4>&- 5>&-
      wait "$runs" || fail "round $round: the demo ended with an error"
      made "round $round"
    done
    # Once it has ended, the next one starts.
    (take_demo "$maker" "$db" "$source" "$when" > /dev/null) || fail "no demo after the first ended"
    ;;
  *) echo "unknown case $case_" >&2; exit 2 ;;
  esac
done
