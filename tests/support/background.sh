# Sourced by the window tests' scripts that start programs in the
# background (virtual-display.sh, qt/on-display.sh, atspi/session.sh): a work folder of the
# script's own ($work) and the list of the programs it starts ($pids, each
# added as it starts), every one of them ended and waited for, and the
# folder removed, when the script ends.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
