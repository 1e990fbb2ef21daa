# Sourced by the test scripts. `stage NAME COMMAND...` runs COMMAND and prints the wall time and the CPU
# time (user + system, of every process it waited for) it took; with TAMSO_STAGE_LOG set, it also
# appends "NAME<TAB>wall<TAB>user<TAB>system<TAB>status" to that file. The command's status is returned.
stage() {
    local name="$1" status=0 times
    shift
    times="$(mktemp)"
    {
        local TIMEFORMAT='%R %U %S'
        time "$@" 2>&3 || status=$?
    } 3>&2 2>"$times"
    local wall user system
    read -r wall user system <"$times"
    rm -f "$times"
    printf '== stage %s: %.0f s wall, %.1f CPU-min (%.0f s user + %.0f s system), exit status %d\n' \
        "$name" "$wall" "$(awk "BEGIN { print ($user + $system) / 60 }")" "$user" "$system" "$status"
    if [[ -n "${TAMSO_STAGE_LOG:-}" ]]; then
        printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$wall" "$user" "$system" "$status" >>"$TAMSO_STAGE_LOG"
    fi
    return "$status"
}
