# Command-line runs that cannot do their work end with a non-zero status
# and say why on standard error, besides the message box: a save that fails
# under "/c/s/x" (here through a file-size limit, which must not kill the
# program and must not leave its temporary file behind), and a start-up that
# cannot create the quick-save folder, and a send to file that cannot write
# (which must end under "/x" all the same).
. "$(dirname "$0")/lib.sh"

pics=$E2E_WORK/pics
mkdir -p "$pics"

# run_with_message LIMIT_KB ARGS...: runs orvex under a file-size limit,
# answers the message box it must show, and leaves the exit status in rc and
# standard error in $E2E_WORK/stderr.
run_with_message() {
  local limit=$1; shift
  ( ulimit -f "$limit"; exec "$ORVEX_BIN" "$@" ) 2>"$E2E_WORK/stderr" &
  local pid=$!
  ORVEX_PIDS+=("$pid")
  if ! wait_for 20 message_box_window; then
    kill "$pid" 2>/dev/null
    wait "$pid"
    rc=$?
    fail "no message box (orvex $*, status $rc): $(cat "$E2E_WORK/stderr")"
  fi
  xdotool windowactivate --sync "$(message_box_window)" key Return
  wait_for 20 sh -c "! kill -0 $pid" || fail "orvex $* did not end after the message"
  wait "$pid"
  rc=$?
}

# ---------------------------------------------------------------- a save past the file-size limit
seed_registry "\"Path for file\"=\"$pics/\""
run_with_message 64 /c/s/x
[ "$rc" -eq 1 ] || fail "a failed save under /c/s/x ended with status $rc, expected 1"
grep -q "Cannot write the file \"$pics/Screenshot.bmp\"" "$E2E_WORK/stderr" ||
  fail "standard error does not say why: $(cat "$E2E_WORK/stderr")"
left=$(ls -A "$pics")
[ -z "$left" ] || fail "the failed save left files behind: $left"

# The same run without a limit writes the file and ends with 0.
timeout 30 "$ORVEX_BIN" /c/s/x 2>"$E2E_WORK/stderr"
rc=$?
[ "$rc" -eq 0 ] || fail "/c/s/x ended with $rc: $(cat "$E2E_WORK/stderr")"
[ -s "$pics/Screenshot.bmp" ] || fail "/c/s/x wrote no picture"

# ---------------------------------------------------------------- sending to file under /x
# A send whose write fails still ends the run, with status 1.
rm -f "$pics"/*
run_with_message 64 /f/woff/pl=0/pt=0/pr=800/pb=600/x
[ "$rc" -eq 1 ] || fail "a failed send under /f/x ended with status $rc, expected 1"
left=$(ls -A "$pics")
[ -z "$left" ] || fail "the failed send left files behind: $left"

# Equal edges: nothing to write, no message, and "/x" still ends the run.
timeout 30 "$ORVEX_BIN" /f/pl=100/pr=100/s/x 2>"$E2E_WORK/stderr"
rc=$?
[ "$rc" -eq 0 ] || fail "/f with equal edges ended with $rc (124: did not end): $(cat "$E2E_WORK/stderr")"
left=$(ls -A "$pics")
[ -z "$left" ] || fail "an empty part wrote $left"

# ---------------------------------------------------------------- a fatal start
echo "not a folder" > "$E2E_WORK/afile"
seed_registry "\"Path for file\"=\"$E2E_WORK/afile/sub/\""
run_with_message unlimited /c/s/x
[ "$rc" -eq 1 ] || fail "a start that could not create its folder ended with status $rc, expected 1"
grep -q "Cannot create such $E2E_WORK/afile/sub/ directory." "$E2E_WORK/stderr" ||
  fail "standard error does not say why the start failed: $(cat "$E2E_WORK/stderr")"
echo "ok"
