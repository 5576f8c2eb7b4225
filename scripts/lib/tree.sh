# Sourced by the scripts, with `here` set to the checkout: sets `build` (the build
# tree) and `build_type`, and the function hold_build_tree. TP_SANITIZE (address,
# undefined, or both as "address,undefined"; or thread, alone or with undefined)
# makes a tree of its own, build-sanitize/ (build-tsan/ for thread) unless
# TP_BUILD_DIR names one, built with those sanitizers in Debug (GCC's optimiser
# warns falsely of uninitialised values under AddressSanitizer, and warnings are
# errors), and exports the sanitizers' options for every program run from this
# shell on.
sanitize=${TP_SANITIZE:-}
if [ -n "$sanitize" ]; then
  IFS=, read -ra sanitizers <<< "$sanitize"
  address= thread=
  for s in "${sanitizers[@]}"; do
    case $s in
      address) address=1 ;;
      thread) thread=1 ;;
      undefined) ;;
      *) echo "scripts/$(basename "$0"): TP_SANITIZE takes address, undefined or both (\"address,undefined\"), or thread (alone or \"thread,undefined\"), not \"$sanitize\"" >&2
         exit 2 ;;
    esac
  done
  if [ -n "$address" ] && [ -n "$thread" ]; then
    echo "scripts/$(basename "$0"): TP_SANITIZE cannot take thread together with address (\"$sanitize\"): ThreadSanitizer and AddressSanitizer do not build into one program; run them as two trees" >&2
    exit 2
  fi
  build=${TP_BUILD_DIR:-$here/build-sanitize}
  build_type=${TP_BUILD_TYPE:-Debug}
  # A leak fails the program as an error does; what the Firebird client keeps
  # for the whole process is named in the suppressions file, and nothing else.
  # GCC 12's runtime takes a dynamic TLS block that happens to start 16 bytes
  # into a page for one of glibc 2.19's and crashes its leak check on it, so it
  # is not told of those blocks (intercept_tls_get_addr=0).
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:intercept_tls_get_addr=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$here/scripts/lib/lsan.supp
  if [ -n "$thread" ]; then
    build=${TP_BUILD_DIR:-$here/build-tsan}
    # A race fails its program as an error does. Qt, glib and the Firebird client
    # are not built with ThreadSanitizer, which sees neither their locks nor their
    # memory: the memory calls they make themselves (the allocation of an event
    # Qt hands to another thread under its own lock) are left out
    # (ignore_noninstrumented_modules), and what it still reports of theirs is
    # named in the suppressions file. The embedded Firebird engine holds more
    # locks at once than the lock-order check can follow, which stops the program
    # (detect_deadlocks=0). A child that a threaded test forks may start threads
    # (die_after_fork=0).
    export TSAN_OPTIONS=halt_on_error=1:exitcode=66:ignore_noninstrumented_modules=1:detect_deadlocks=0:die_after_fork=0:suppressions=$here/scripts/lib/tsan.supp
  fi
else
  build=${TP_BUILD_DIR:-$here/build}
  build_type=${TP_BUILD_TYPE:-RelWithDebInfo}
fi

# The scripts take turns on a build tree: whoever builds in it, or runs the
# tests from it, holds it (a lock on descriptor 8) until its shell ends or
# closes the descriptor. One that finds it held says so in one line and waits.
# A script started by the holder (scripts/build by scripts/test or
# scripts/demo) inherits the descriptor and goes on under its hold; what
# outlives the holder, or need not keep the others waiting, is started with
# the descriptor closed (8<&-).
hold_build_tree() {
  mkdir -p "$build"
  if ! { [ -e /dev/fd/8 ] && [ /dev/fd/8 -ef "$build" ]; }; then
    exec 8< "$build"
  fi
  flock -n 8 && return 0
  echo "scripts/$(basename "$0"): another scripts/build, scripts/test or scripts/demo is at work in $build; waiting until it is done." >&2
  flock 8
}

# Lets go of the build tree before what need not keep the others waiting
# (the demo itself).
release_build_tree() {
  exec 8<&-
}
