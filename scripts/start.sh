#!/usr/bin/env bash
# Installs what building and running Tarvelo needs (the "program" group of
# deps/debian-packages.txt, scripts/setup.sh), configures the CMake preset
# "default" into build/default, builds the program alone (and what it links)
# and its port helper, puts the helper where the program looks for it with
# the right to bind port 67 (scripts/stage-helper.sh: through sudo once, and
# only when the helper there is not current), then starts it. Run again, it installs nothing and rebuilds only what
# changed. Where no display can be opened, the program says so and ends with
# status 1; then this script adds one line on how to run it on a virtual one.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
here=$PWD
cd "$root"

# What is installed and built here; everything else is scripts/test.sh's.
groups=(program)
targets=(tarvelo tarvelo_bind_udp_port)
program=build/default/app/tarvelo

scripts/setup.sh "${groups[@]}"
cmake --preset default
cmake --build --preset default --target "${targets[@]}"
scripts/stage-helper.sh build/default

status=0
"$root/$program" || status=$?
# Status 1 is the program's "no display could be opened".
if ((status == 1)); then
    # The program as the user would type it from where they started us.
    shown=$root/$program
    if [[ $here == "$root" ]]; then
        shown=$program
    fi
    run="xvfb-run -a $shown"
    if ! command -v xvfb-run >/dev/null; then
        install="apt-get install xvfb"
        if ((EUID != 0)); then
            install="sudo $install"
        fi
        run="$install, then $run"
    fi
    echo "start: no display; to run it on a virtual one: $run" >&2
fi
exit "$status"
