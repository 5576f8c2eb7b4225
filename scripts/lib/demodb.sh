# Sourced by scripts/demo (and its test): sets the function below.
# A demo database the embedded engine cannot open, or one that lacks a part of
# the demo (an older maker's, stopped halfway), would stop every later demo:
# it is removed, with one line that says why, so that its maker makes it anew.
# One that another program holds (a demo that runs) is left to it. Usage:
# drop_broken_demo MAKER DATABASE, MAKER being tp-makedemo or tp-makesuitedemo.
drop_broken_demo() {
  local maker=$1 database=$2 defect checked=0
  [ -e "$database" ] || return 0
  flock -n "$database" true || return 0
  defect=$("$maker" --check "$database") || checked=$?
  [ "$checked" -ne 0 ] || return 0
  # Only the check's own answer (1) removes it; a check that broke stops the demo.
  [ "$checked" -eq 1 ] || { echo "scripts/demo: $(basename "$maker") --check $database failed" >&2; return 1; }
  echo "scripts/demo: $database cannot be used as the demo database ($defect); making it anew."
  rm -f "$database"
}
