#!/usr/bin/env bash
# Puts the port helper built in BUILD_DIR where the build-tree program looks
# for it (both named in BUILD_DIR/port-helper.txt), so that the user who runs
# this can send from port 67 with Admin > Configure: owned by root, group the
# user's own, mode 0750, granted cap_net_bind_service (last: a change of owner
# or group drops it). Does nothing when the helper there is current already.
# Through sudo once for an ordinary user; without sudo it says in one line
# how to do it by hand. Always ends with status 0: the program starts anyway.
#
#   scripts/stage-helper.sh BUILD_DIR
set -uo pipefail

facts=$1/port-helper.txt
[[ -f $facts ]] || exit 0
built=$(sed -n 's/^built=//p' "$facts")
staged=$(sed -n 's/^staged=//p' "$facts")
[[ -x $built ]] || exit 0
group=$(id -gn)

current() {
    [[ -f $staged ]] && cmp -s "$built" "$staged" \
        && [[ $(stat -c '%u:%G %a' "$staged") == "0:$group 750" ]] \
        && getcap "$staged" 2>/dev/null | grep -q 'cap_net_bind_service=ep'
}
current && exit 0

mkdir -p "$(dirname "$staged")"
grant='install -o root -g "$1" -m 0750 "$2" "$3" && setcap cap_net_bind_service=ep "$3"'
by_hand="sudo install -o root -g $group -m 0750 $built $staged && sudo setcap cap_net_bind_service=ep $staged"
if ((EUID == 0)); then
    sh -c "$grant" stage "$group" "$built" "$staged" 2>/dev/null
elif command -v sudo >/dev/null; then
    echo "start: putting the port helper in place for $(id -un)'s Configure (root-owned, group $group, mode 0750, right to bind port 67), through sudo" >&2
    sudo sh -c "$grant" stage "$group" "$built" "$staged"
fi
if ! current; then
    echo "start: the port helper is not in place, so Configure will show \"Bind error\"; to put it there by hand: $by_hand" >&2
fi
exit 0
