# Shared by the command-line tests: one run of a program, checked for its
# exit status, what came on which stream, and a home left empty. Source it;
# set cli_program and cli_work (an empty scratch folder) first, and read
# cli_failures at the end.

cli_failures=0

# cli_case NAME STATUS STREAM PATTERN DISPLAY ARGS...: runs cli_program with
# DISPLAY set to DISPLAY (empty: no display at all) in an empty home and
# checks the status, that PATTERN (an extended regular expression) matches
# what came on STREAM (out or err), and that the other stream stayed empty.
cli_case() {
  local name="$1" status="$2" stream="$3" pattern="$4" display="$5"
  shift 5
  local home="$cli_work/$name"
  mkdir -p "$home"
  local got=0
  (cd "$home" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$home" DISPLAY="$display" \
     "$cli_program" "$@" >"$cli_work/$name.out" 2>"$cli_work/$name.err") || got=$?
  local wanted other
  if [ "$stream" = out ]; then wanted="$cli_work/$name.out"; other="$cli_work/$name.err"
  else wanted="$cli_work/$name.err"; other="$cli_work/$name.out"; fi
  local problem=""
  [ "$got" -eq "$status" ] || problem+=" status $got, not $status;"
  grep -Eq -- "$pattern" "$wanted" || problem+=" $stream does not match /$pattern/;"
  [ ! -s "$other" ] || problem+=" unexpected output on the other stream;"
  [ -z "$(ls -A "$home")" ] || problem+=" wrote into the home: $(cd "$home" && find . -mindepth 1 | tr '\n' ' ');"
  if [ -n "$problem" ]; then
    echo "FAIL $name:$problem" >&2
    sed 's/^/  out: /' "$cli_work/$name.out" >&2
    sed 's/^/  err: /' "$cli_work/$name.err" >&2
    cli_failures=$((cli_failures + 1))
  else
    echo "ok   $name"
  fi
}
