#!/usr/bin/env bash
# The Wine prefixes and servers of the Windows tests.
#
#   wine-session.sh start PREFIX    make PREFIX once (wineboot), then keep a
#                                   persistent wineserver for it, so that the
#                                   test programs do not each start one
#   wine-session.sh stop PREFIX     shut that wineserver down
#   wine-session.sh clone BASE DIR  DIR becomes a prefix of its own (its own
#                                   wineserver), made from BASE by hard links
#                                   with copies of the files Wine rewrites;
#                                   by copies alone where DIR is on another
#                                   file system (a tmpfs /tmp)
#
# Wine's Gecko and Mono installers are turned off, nothing asks a question,
# and nothing is printed but failures.
set -euo pipefail

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

command=${1:?usage: wine-session.sh start|stop|clone ...}

made_prefix() {
    [[ -f $1/system.reg && -d $1/drive_c/windows/system32 ]]
}

case $command in
start)
    prefix=${2:?prefix}
    export WINEPREFIX=$prefix
    if ! made_prefix "$prefix"; then
        rm -rf "$prefix"
        mkdir -p "$(dirname "$prefix")"
        # Console programs need no display; the prefix is made without one.
        env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
        env -u DISPLAY wineserver -w </dev/null >/dev/null 2>&1 || true
        made_prefix "$prefix" || { echo "wine-session: wineboot made no prefix in $prefix" >&2; exit 1; }
    fi
    # The server outlives this script; its output must not hold CTest's pipes.
    env -u DISPLAY wineserver -p </dev/null >/dev/null 2>&1
    # Wine's own services (services.exe, winedevice.exe, ...) start with the
    # first program and stay; started here, they hold no test's output pipe
    # open (CTest would wait for them until its time-out).
    env -u DISPLAY wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
stop)
    export WINEPREFIX=${2:?prefix}
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
clone)
    base=${2:?base prefix}
    dir=${3:?new prefix}
    made_prefix "$base" || { echo "wine-session: $base is no prefix" >&2; exit 1; }
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    if [[ $(stat -c %d "$base") != "$(stat -c %d "$(dirname "$dir")")" ]]; then
        cp -a "$base" "$dir"
        exit 0
    fi
    cp -al "$base" "$dir"
    # Wine rewrites the registry files in place at times: real copies.
    for file in system.reg user.reg userdef.reg; do
        if [[ -f $base/$file ]]; then
            rm -f "$dir/$file"
            cp "$base/$file" "$dir/$file"
        fi
    done
    ;;
*)
    echo "wine-session: unknown command $command" >&2
    exit 2
    ;;
esac
