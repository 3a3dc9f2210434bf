#!/usr/bin/env bash
# What scripts/start.sh installs and builds, read from deps/debian-packages.txt
# and from the scripts themselves:
#
#  1. The "program" group holds what building and running the program needs
#     and nothing else: the build tools and Qt, none in another group, none
#     named with a foreign architecture, and none of them, nor any installed
#     package they depend on, bringing a service.
#  2. start.sh and test.sh, run in a copy of scripts/ and deps/ with apt-get,
#     dpkg, dpkg-query, sudo, debconf-set-selections, cmake and ctest
#     replaced by recorders: start.sh asks apt-get (with
#     --no-install-recommends) for the program group alone, adds no
#     architecture, installs nothing and asks for no sudo when nothing is
#     missing, builds named targets only, and after the program's own
#     no-display line adds one saying how to run it on a virtual display;
#     test.sh asks for every group and builds everything.
#  3. The default preset configures with the libraries of the other groups
#     hidden, and the targets start.sh builds hold the program and no test
#     or benchmark target, there and in the build running this test.
#
#   StartGroupTest.sh SOURCE_DIR BUILD_DIR PROGRAM WORK_DIR
set -uo pipefail

source_dir=$1
build_dir=$2
program=$3
work=$4

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Words of $2 (one a line) that are not in $3, sorted.
missing_from() { comm -23 <(sort -u <<<"$1") <(sort -u <<<"$2"); }

rm -rf "$work"
mkdir -p "$work"

# ---- 1. The program group ---------------------------------------------------

# What building and running the program needs, and why.
declare -A needed=(
    [cmake]="the build system"
    [ninja-build]="the default preset's generator"
    [g++]="the C++ compiler"
    [pkg-config]="CMake's look-up of system libraries"
    [qt6-base-dev]="Qt 6 Widgets, the window system"
    [libcap2-bin]="setcap and getcap: the build tree's port helper, put in place for Configure"
)

setup=$source_dir/scripts/setup.sh
program_group=$("$setup" --list program) || fail "setup.sh --list program failed"
every_group=$("$setup" --list) || fail "setup.sh --list failed"
other_groups=$(missing_from "$every_group" "$program_group")

for name in $program_group; do
    [[ -v needed[$name] ]] \
        || fail "the program group holds $name, which building and running the program does not need"
    [[ $name != *:* ]] || fail "the program group names $name with an architecture"
done
for name in "${!needed[@]}"; do
    grep -qxF -- "$name" <<<"$program_group" \
        || fail "the program group lacks $name (${needed[$name]})"
done
for name in $(comm -12 <(sort -u <<<"$program_group") \
                       <(sed -e 's/#.*//' "$source_dir/deps/debian-packages.txt" \
                         | awk 'NF && $1 !~ /^\[/ { print $1 }' | sort | uniq -d)); do
    fail "$name of the program group is listed twice"
done
[[ -n $other_groups ]] || fail "setup.sh --list found no group beyond \"program\""

# A package that brings a long-running service ships a systemd unit for it:
# a .socket, or a .service of a type other than oneshot (dpkg's own database
# backup is such a oneshot, run by a timer).
brings_service() {
    local file
    while read -r file; do
        case $file in
            */systemd/system/*.socket) return 0 ;;
            */systemd/system/*.service)
                [[ $(readlink -f "$file") == /dev/null ]] && continue
                grep -qE '^Type=oneshot' "$file" || return 0 ;;
        esac
    done < <(dpkg-query -L "$1" 2>/dev/null | grep -E '^(/usr)?/lib/systemd/system/[^/]+\.(service|socket)$')
    return 1
}
# The program group and everything installed that it depends on (apt-cache
# also names each dependency's installed other-architecture twins, which the
# native packages satisfy already: they are dropped).
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
            --no-conflicts --no-breaks --no-replaces --no-enhances $program_group 2>/dev/null \
          | grep -v -e '^ ' -e '^<' -e ':' | sort -u)
[[ -n $closure ]] || fail "apt-cache found none of the program group installed"
for name in $closure; do
    brings_service "$name" && fail "$name, which the program group pulls in, brings a service"
done

# ---- 2. The scripts, with the system's tools replaced by recorders ----------

tree=$work/tree
stubs=$work/stubs
mkdir -p "$tree/build/default/app" "$stubs"
cp -r "$source_dir/scripts" "$source_dir/deps" "$tree/"
# The sanitized run hands its programs a copy of the leak suppressions.
mkdir -p "$tree/tests/reliability"
cp "$source_dir/tests/reliability/lsan.supp" "$tree/tests/reliability/"
ln -s "$program" "$tree/build/default/app/tarvelo"

# Each recorder writes its name and arguments as one line to $STUB_LOG.
for tool in apt-get dpkg dpkg-query sudo debconf-set-selections cmake ctest; do
    cat >"$stubs/$tool" <<'EOF'
#!/usr/bin/env bash
echo "${0##*/} $*" >>"$STUB_LOG"
case ${0##*/} in
    dpkg-query) [[ $STUB_INSTALLED == yes ]] && echo installed || echo not-installed ;;
    sudo) exec "$@" ;;
    debconf-set-selections) cat >/dev/null ;;
esac
exit 0
EOF
    chmod +x "$stubs/$tool"
done

# run SCRIPT INSTALLED CWD: runs the copy's script; $log, $err, $status.
run() {
    log=$work/$1-$2.log
    err=$work/$1-$2.err
    : >"$log"
    status=0
    (cd "$3" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        PATH="$stubs:$PATH" STUB_LOG="$log" STUB_INSTALLED="$2" \
        timeout 120 bash "$tree/scripts/$1.sh") >/dev/null 2>"$err" </dev/null || status=$?
}
# The package names apt-get was asked to install, one a line.
installed_names() {
    grep '^apt-get install ' "$log" | tr ' ' '\n' | grep -v -e '^-' -e '::' -e '^$' \
        | grep -vx -e apt-get -e install | sort -u
}

# start.sh on a machine that lacks everything, started from the top of the tree.
run start no "$tree"
((status == 1)) || fail "start.sh without a display ended with $status, not the program's 1: $(cat "$err")"
grep -q '^apt-get install .*--no-install-recommends' "$log" \
    || fail "start.sh did not install with --no-install-recommends"
[[ $(installed_names) == "$(sort -u <<<"$program_group")" ]] \
    || fail "start.sh asked apt-get for: $(installed_names | tr '\n' ' ')"
! grep -q '^dpkg --add-architecture' "$log" || fail "start.sh added an architecture"
build_calls=$(grep '^cmake --build' "$log")
[[ -n $build_calls ]] || fail "start.sh built nothing"
grep -v -e '--target ' <<<"$build_calls" | grep -q . && fail "start.sh built everything: $build_calls"
start_targets=$(sed -n 's/.*--target //p' <<<"$build_calls" | tr ' ' '\n' | grep -v '^-' | sort -u)
# The program's own line, then start.sh's, naming the program as typed from here.
hint="start: no display; to run it on a virtual one: "
[[ $(tail -n 2 "$err" | head -n 1) == tarvelo:* ]] \
    || fail "the program's own no-display line is not the one before the last: $(cat "$err")"
last=$(tail -n 1 "$err")
[[ $last == "$hint"* && $last == *"xvfb-run -a build/default/app/tarvelo" ]] \
    || fail "start.sh's last line is not the virtual display's: $last"

# Again, with everything installed, from another directory.
run start yes "$work"
((status == 1)) || fail "start.sh, second run, ended with $status"
grep -q -e '^apt-get' -e '^sudo' -e '^dpkg --add-architecture' "$log" \
    && fail "start.sh with nothing missing called: $(grep -e '^apt-get' -e '^sudo' -e '^dpkg ' "$log")"
last=$(tail -n 1 "$err")
[[ $last == "$hint"* && $last == *"xvfb-run -a $tree/build/default/app/tarvelo" ]] \
    || fail "started elsewhere, start.sh's last line does not name the program's whole path: $last"

# test.sh asks for every group, adds the architecture of the one name that
# has one, and builds everything.
run test no "$tree"
((status == 0)) || fail "test.sh ended with $status: $(cat "$err")"
[[ $(installed_names) == "$(sort -u <<<"$every_group")" ]] \
    || fail "test.sh left out: $(missing_from "$every_group" "$(installed_names)" | tr '\n' ' ')"
for arch in $(sed -n 's/^[^:]*://p' <<<"$every_group" | sort -u); do
    grep -qx "dpkg --add-architecture $arch" "$log" || fail "test.sh did not add the $arch architecture"
done
grep -qx 'cmake --build --preset default' "$log" || fail "test.sh did not build everything"
run test yes "$tree"
grep -q -e '^apt-get' -e '^sudo' -e '^dpkg --add-architecture' "$log" \
    && fail "test.sh with nothing missing called: $(grep -e '^apt-get' -e '^sudo' -e '^dpkg ' "$log")"

# ---- 3. What start.sh's targets build -----------------------------------------

# The targets whose objects building $2... in the Ninja tree $1 compiles or
# links, as "<directory> <target>" lines. The program compiles no object of
# its own (its two globals are an object library): it counts as built when
# it is linked.
targets_built() {
    local dir=$1 commands
    shift
    commands=$(ninja -C "$dir" -t commands "$@")
    {
        grep -oE '[^ ]*CMakeFiles/[^/ ]+\.dir/' <<<"$commands" \
            | sed -E 's|^(.*/)?CMakeFiles/([^/]+)\.dir/$|\1 \2|; s|^ |. |; s|/ | |'
        if grep -qE -- '-o app/tarvelo( |$)' <<<"$commands"; then echo "app tarvelo"; fi
    } | sort -u
}
# Fails for a test or benchmark target among the lines of $2 (from $1).
check_targets() {
    local where=$1 lines=$2 dir target
    grep -qx '[^ ]* tarvelo' <<<"$lines" || fail "$where: building ${start_targets//$'\n'/ } does not build the program"
    while read -r dir target; do
        case $dir/ in
            tests/* | bench/*) fail "$where: building the program builds $target of $dir" ;;
        esac
        [[ $target != *test* && $target != *bench* ]] || fail "$where: building the program builds $target"
    done <<<"$lines"
}

if [[ -z $start_targets ]]; then
    fail "no targets of start.sh to look at"
else
    # Configuring with only the program group: the other groups' libraries hidden.
    only=$work/program-only
    if cmake -S "$source_dir" --preset default -B "$only" \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON >"$work/program-only.log" 2>&1; then
        check_targets "with the program group alone" "$(targets_built "$only" $start_targets)"
        left=$(ninja -C "$only" -t targets all | grep -E '^(tests|bench|packaging)/' | head -n 3)
        [[ -z $left ]] || fail "with the program group alone, the tree still has: $left"
    else
        fail "the default preset does not configure with the program group alone: $(tail -n 20 "$work/program-only.log")"
    fi
    # This build, which has every part.
    if [[ -f $build_dir/build.ninja ]]; then
        everything=$(ninja -C "$build_dir" -t targets all | grep -oE '^[^ ]*CMakeFiles/[^/ ]+\.dir/' | grep -c '^tests/')
        ((everything > 0)) || fail "this build's own target list shows no test target to tell apart"
        check_targets "in this build" "$(targets_built "$build_dir" $start_targets)"
    else
        echo "this build is not a Ninja build: only the program-only tree's targets were looked at"
    fi
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "start group: ${program_group//$'\n'/ }; start.sh builds: ${start_targets//$'\n'/ }"
