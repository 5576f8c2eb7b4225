# Sourced by scripts/demo (and its test): sets the functions below.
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

# Makes the demo database DATABASE with MAKER from the checkout CHECKOUT
# (WHEN: "always", for a maker that keeps a database it finds usable, or
# "missing"), a broken one anew (drop_broken_demo), and then holds the demo
# folder for this shell and the program it becomes (on descriptor 9), so that
# a second scripts/demo neither makes nor starts a demo there while this one
# runs: the embedded engine lets one program at a time open the database.
# Fails, saying so in one line, when another maker or demo is at work there.
# Usage: take_demo MAKER DATABASE CHECKOUT always|missing
take_demo() {
  local maker=$1 database=$2 checkout=$3 when=$4 folder
  folder=$(dirname "$database")
  drop_broken_demo "$maker" "$database" || return
  if [ "$when" = always ] || [ ! -f "$database" ]; then
    "$maker" "$database" "$checkout" || return
  fi
  exec 9< "$folder"
  flock -n 9 && return 0
  exec 9<&-
  echo "scripts/demo: another scripts/demo makes or runs the demo in $folder; this one ends." >&2
  return 1
}
