# Sourced by scripts/demo (and its tests): sets the functions below.
#
# A demo folder is held (flock) by whoever works in it: a maker while it makes
# the demo database, drop_broken_demo while it judges one, and scripts/demo
# while its demo runs there. None of them waits for another: the one that
# finds the folder held leaves it to the holder.

# A demo database the embedded engine cannot open, or one that lacks a part of
# the demo (an older maker's, stopped halfway), would stop every later demo:
# it is removed, with one line that says why, so that its maker makes it anew.
# One that another program holds (a demo that runs) is left to it, and so is
# a folder that a maker or a demo holds. Usage: drop_broken_demo MAKER
# DATABASE, MAKER being tp-makedemo or tp-makesuitedemo.
drop_broken_demo() (
  maker=$1 database=$2 checked=0
  [ -e "$database" ] || exit 0
  exec 9< "$(dirname "$database")"
  flock -n 9 || exit 0
  defect=$("$maker" --check "$database") || checked=$?
  case $checked in
    0|3) exit 0 ;; # a demo database, or one that a program has open
    1) ;;
    # Only the check's own answer removes it; a check that broke stops the demo.
    *) echo "scripts/demo: $(basename "$maker") --check $database failed" >&2; exit 1 ;;
  esac
  echo "scripts/demo: $database cannot be used as the demo database ($defect); making it anew."
  rm -f "$database"
)

# What scripts/demo says, and its exit status (a maker's when it leaves the
# demo to another), when another scripts/demo, or a maker, is at work in the
# demo folder FOLDER: the same whichever of them finds it.
demo_busy() {
  echo "scripts/demo: another scripts/demo, or a demo maker, is at work in $1; this one ends." >&2
  return 3
}

# Makes the demo database DATABASE with MAKER from the checkout CHECKOUT
# (WHEN: "always", for a maker that keeps a database it finds usable, or
# "missing"), a broken one anew (drop_broken_demo), and then holds the demo
# folder for this shell and the program it becomes (on descriptor 9), so that
# a second scripts/demo neither makes nor starts a demo there while this one
# runs: the embedded engine lets one program at a time open the database.
# Fails when another maker or demo is at work there (demo_busy), and with the
# maker's line and status when it fails otherwise.
# Usage: take_demo MAKER DATABASE CHECKOUT always|missing
take_demo() {
  local maker=$1 database=$2 checkout=$3 when=$4 folder said status=0
  folder=$(dirname "$database")
  drop_broken_demo "$maker" "$database" || return
  if [ "$when" = always ] || [ ! -f "$database" ]; then
    # What the maker says on standard error is told apart: the line of a
    # maker that finds the folder held (its text is the maker's own, in
    # tools/suitedb/SuiteDatabase.cpp) becomes scripts/demo's own.
    { said=$("$maker" "$database" "$checkout" 2>&1 >&3); } 3>&1 || status=$?
    if [ "$status" -eq 3 ] && [[ $said == *": another maker, or scripts/demo, is at work in "*"; made nothing." ]]; then
      demo_busy "$folder"
      return
    fi
    [ -z "$said" ] || echo "$said" >&2
    [ "$status" -eq 0 ] || return "$status"
  fi
  exec 9< "$folder"
  flock -n 9 && return 0
  exec 9<&-
  demo_busy "$folder"
}

# Runs the demo program in place of this shell; without a display on a
# virtual screen of its own, which nobody sees. Its X authority file lies in
# the demo folder (the current one), where the next demo reuses it: the
# temporary folder xvfb-run makes for one otherwise stays behind when Ctrl+C
# ends xvfb-run before it cleans up.
# Usage: start_demo PROGRAM ARGUMENTS...
start_demo() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$@"
  fi
  echo "scripts/demo: no display is set, so the window opens on an invisible virtual screen (Xvfb); Ctrl+C ends it, and setting DISPLAY shows it."
  : > .Xauthority
  exec xvfb-run -a -f "$PWD/.Xauthority" -s "-screen 0 1600x1000x24" "$@"
}
