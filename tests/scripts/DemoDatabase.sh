#!/usr/bin/env bash
# The demo databases of scripts/demo, with both makers: CASE is empty (a 0-byte
# file), halfmade (a database with a part of the demo's tables), stopped (a
# maker killed while it makes the database) or inuse (a database another
# program holds). Usage: DemoDatabase.sh CASE TP-MAKEDEMO TP-MAKESUITEDEMO CHECKOUT
set -euo pipefail
case_=$1 source=$4
work=$(mktemp -d /tmp/tallyport-demodb.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The embedded engine's locks of the test's own.
export FIREBIRD_LOCK=$work/lock
source "$source/scripts/lib/demodb.sh"
fail() { echo "FAIL ($(basename "$maker"), $case_): $*" >&2; exit 1; }
isql() { isql-fb -q -bail -user SYSDBA -password masterkey "$@"; }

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
    # Killed in the engine: its locks go to a folder of their own.
    FIREBIRD_LOCK=$work/killed-lock "$maker" "$db" "$source" > /dev/null &
    pid=$!
    for _ in $(seq 1 300); do [ -s "$db.making" ] && break; sleep 0.1; done
    [ -s "$db.making" ] || fail "no file made under another name"
    kill -9 "$pid"
    wait "$pid" || true
    [ ! -e "$db" ] || fail "a stopped maker left the database"
    # The next demo makes it; the stopped run's file is not taken for it.
    drop_broken_demo "$maker" "$db"
    "$maker" "$db" "$source" > /dev/null
    "$maker" --check "$db" || fail "made after a stopped run, it is no demo database"
    [ ! -e "$db.making" ] || fail "the stopped run's file is left"
    ;;
  inuse)
    "$maker" "$db" "$source" > /dev/null
    # Another program's attachment: the check cannot open it meanwhile.
    fifo=$work/hold
    mkfifo "$fifo"
    isql "$db" < "$fifo" > "$dir/held" &
    holder=$!
    exec 3> "$fifo"
    # It answers once attached; a look at the file's lock before that would
    # make its attach fail.
    echo "select 'held' from rdb\$database;" >&3
    for _ in $(seq 1 300); do grep -q held "$dir/held" && break; sleep 0.1; done
    grep -q held "$dir/held" || fail "the holder did not attach"
    ! "$maker" --check "$db" > /dev/null || fail "the check opened a database in use"
    said=$(drop_broken_demo "$maker" "$db")
    [ -z "$said" ] || fail "said: $said"
    [ -e "$db" ] || fail "the database in use was removed"
    exec 3>&-
    wait "$holder"
    rm "$fifo"
    ;;
  *) echo "unknown case $case_" >&2; exit 2 ;;
  esac
done
