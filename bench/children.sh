# Sourced by the measurement scripts. Gives them a scratch folder ($work) and ends every process
# they started in the background (its pid added to `pids`) when they end, however they end: on
# exit, INT and TERM. File descriptor 6, where a script holds a console fifo, is closed first.
work=$(mktemp -d)
pids=()
sleeper=""
ended() {
  trap - EXIT INT TERM
  exec 6>&- 2>/dev/null || true
  local p mine=()
  for p in "${pids[@]}" "$sleeper"; do
    is_child "$p" && mine+=("$p")
  done
  if ((${#mine[@]})); then kill "${mine[@]}" 2>/dev/null || true; fi
  for p in "${mine[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
# A pid is signalled only while it is still a child of this shell: the number of one that has
# ended may belong to another process by now.
is_child() {
  local stat fields
  [ -n "$1" ] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  read -r -a fields <<<"${stat##*) }"
  [ "${fields[1]}" = "$$" ]
}
trap ended EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Sleeps in the background, so that a signal is handled at once rather than after the sleep.
pause() {
  sleep "$1" &
  sleeper=$!
  wait "$sleeper" || true
  sleeper=""
}

# Starts Xvfb on a display of its own and exports DISPLAY (its number in $display).
own_display() {
  exec 5<> <(:)
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 10 display <&5 || { echo "Xvfb did not start" >&2; exit 1; }
  exec 5<&-
  export DISPLAY=":$display"
}
