#!/usr/bin/env bash
# Puts the port helper built in BUILD_DIR where the build-tree program looks
# for it (both named in BUILD_DIR/port-helper.txt), so that the user who runs
# this can send from port 67 with Admin > Configure: owned by root, group the
# user's login group, mode 0750, granted cap_net_bind_service (last: a change
# of owner or group drops it). Only for a group of the user's own: one that
# no other account belongs to or has as its login group, since every account
# of the group could run the helper; where the login group is shared it
# stages nothing and says in one line why and what to do by hand. Does
# nothing when the helper there is current already, under a group of the
# user's own. Through sudo once for an ordinary user; without sudo it says in
# one line how to do it by hand. Always ends with status 0: the program
# starts anyway.
#
#   scripts/stage-helper.sh BUILD_DIR
set -uo pipefail

facts=$1/port-helper.txt
[[ -f $facts ]] || exit 0
built=$(sed -n 's/^built=//p' "$facts")
staged=$(sed -n 's/^staged=//p' "$facts")
[[ -x $built ]] || exit 0
user=$(id -un)
group=$(id -gn)

# The other accounts that belong to group $1 or have it as their login group.
others_in() {
    local gid members
    gid=$(getent group "$1" | cut -d: -f3)
    members=$(getent group "$1" | cut -d: -f4)
    {
        tr ',' '\n' <<<"$members"
        getent passwd | awk -F: -v gid="$gid" '$4 == gid { print $1 }'
    } | grep -vx -e "$user" -e '' | sort -u | paste -sd, -
}

current() {
    [[ -f $staged ]] && cmp -s "$built" "$staged" || return 1
    local owner mode file_group
    read -r owner file_group mode < <(stat -c '%u %G %a' "$staged")
    # Here-strings, not pipes into grep -q: under pipefail a writer cut off
    # by grep's early exit would fail the test.
    [[ $owner == 0 && $mode == 750 ]] && grep -qx -- "$file_group" <<<"$(id -Gn | tr ' ' '\n')" \
        && [[ -z $(others_in "$file_group") ]] \
        && grep -q 'cap_net_bind_service=ep' <<<"$(getcap "$staged" 2>/dev/null)"
}
current && exit 0

own="tarvelo-$user"
by_hand_own="sudo groupadd $own && sudo usermod -a -G $own $user && sudo install -o root -g $own -m 0750 $built $staged && sudo setcap cap_net_bind_service=ep $staged (then log in again)"
shared=$(others_in "$group")
if [[ -n $shared ]]; then
    echo "start: the port helper is not put in place: your login group $group is shared with $shared, who could then bind port 67 too; with a group of your own, by hand: $by_hand_own" >&2
    exit 0
fi

mkdir -p "$(dirname "$staged")"
grant='install -o root -g "$1" -m 0750 "$2" "$3" && setcap cap_net_bind_service=ep "$3"'
by_hand="sudo install -o root -g $group -m 0750 $built $staged && sudo setcap cap_net_bind_service=ep $staged"
if ((EUID == 0)); then
    sh -c "$grant" stage "$group" "$built" "$staged" 2>/dev/null
elif command -v sudo >/dev/null; then
    echo "start: putting the port helper in place for $user's Configure (root-owned, group $group, mode 0750, right to bind port 67), through sudo" >&2
    sudo sh -c "$grant" stage "$group" "$built" "$staged"
fi
if ! current; then
    echo "start: the port helper is not in place, so Configure will show \"Bind error\"; to put it there by hand: $by_hand" >&2
fi
exit 0
