# What the release tests share (sourced): each failure said and counted, and make run in a
# source tree apart from the suite's own make.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# make_apart LOG DIR ARGUMENTS...: make in DIR without the jobs and variables of the make
# that runs the suite; on a failure the end of LOG is shown.
make_apart() {
  log=$1 dir=$2
  shift 2
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$dir" --no-print-directory "$@" >"$log" 2>&1 ||
    { tail -n 40 "$log"; fail "make $* in $dir"; }
}
