# Step titles and their durations, for the test scripts (sourced, not run).
#
#   step TITLE      prints the title and starts timing it; a step lasts
#                   until the next one starts or the table is printed
#   step_table      prints one line per step with its duration, and the total
#   step_beside SECONDS TITLE
#                   adds a line for work that ran beside the steps (in the
#                   background), shown after them and left out of the total
#
# The steps go to the file $LOTRIX_STEP_TIMES (one "<start s> <title>" line
# each), made here when unset, so a script started by another one that times
# its steps adds its own to the same table.

if [ -z "${LOTRIX_STEP_TIMES:-}" ]; then
  LOTRIX_STEP_TIMES=$(mktemp "${TMPDIR:-/tmp}/lotrix-steps.XXXXXX")
  export LOTRIX_STEP_TIMES
  lotrix_steps_owner=1
else
  lotrix_steps_owner=
fi

step() {
  printf '%s %s\n' "$(date +%s)" "$*" >>"$LOTRIX_STEP_TIMES"
  printf '\n==== %s\n' "$*"
}

step_beside() {
  printf 'beside %s %s\n' "$1" "$2" >>"$LOTRIX_STEP_TIMES"
}

# "7 min 50 s", "42 s".
duration_text() {
  if [ "$1" -ge 60 ]; then printf '%d min %d s' $(($1 / 60)) $(($1 % 60)); else printf '%d s' "$1"; fi
}

# The table of the steps so far; `step_table failed` marks the last step as
# the one that failed. Only the script that made the file prints it (and
# removes it).
step_table() {
  [ -n "$lotrix_steps_owner" ] || return 0
  local now first= start= title= line beside=()
  now=$(date +%s)
  printf '\n==== Steps%s\n' "${1:+ (the last one failed)}"
  while read -r line; do
    if [[ $line == beside\ * ]]; then
      line=${line#beside }
      beside+=("$(printf '%12s  %s' "$(duration_text "${line%% *}")" "${line#* }")")
      continue
    fi
    if [ -n "$start" ]; then
      printf '%12s  %s\n' "$(duration_text $((${line%% *} - start)))" "$title"
    fi
    start=${line%% *}
    title=${line#* }
    [ -n "$first" ] || first=$start
  done <"$LOTRIX_STEP_TIMES"
  if [ -n "$start" ]; then
    printf '%12s  %s\n' "$(duration_text $((now - start)))" "$title"
    printf '%12s  %s\n' "$(duration_text $((now - first)))" "total"
  fi
  if [ ${#beside[@]} -gt 0 ]; then
    printf 'beside the steps:\n'
    printf '%s\n' "${beside[@]}"
  fi
  rm -f "$LOTRIX_STEP_TIMES"
}
