#!/usr/bin/env bash
# Runs the package's autopkgtests (debian/tests/control) as a distribution's
# CI runs them: autopkgtest installs the built package on this machine (its
# "null" testbed), runs each test as root, and the package is purged
# afterwards, whatever the outcome.
#
#   autopkgtest.sh PACKAGE_DIR MARK_FILE [JOBS]
#
# PACKAGE_DIR holds the .deb and the .dsc that install.package built; the
# mark file tells install.purge_leftover to purge the package should this
# script die first. Exit status 0 when every test passed, 77 (skipped) when
# this machine cannot run them (no root, no autopkgtest, the package already
# installed) or autopkgtest skipped one, else 1.
set -uo pipefail

readonly kSkip=77
readonly kMachineLock=/run/lock/tarvelo-installed-package-tests.lock
package_dir=$1
mark=$2
jobs=${3:-2}

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: autopkgtest installs the package on this machine, which needs root"
  exit $kSkip
fi
if ! command -v autopkgtest >/dev/null; then
  echo "skipped: autopkgtest is not installed (scripts/setup.sh packaging)"
  exit $kSkip
fi
shopt -s nullglob
debs=("$package_dir"/tarvelo_*.deb)
dscs=("$package_dir"/tarvelo_*.dsc)
if ((${#debs[@]} != 1 || ${#dscs[@]} != 1)); then
  echo "FAILED: no single .deb and .dsc in $package_dir (the test install.package builds them)"
  exit 1
fi

# One test run at a time on this machine holds the package (as the install
# tests do); the tests inside take the package as autopkgtest installed it.
exec 9>"$kMachineLock"
flock 9
name=$(dpkg-deb --field "${debs[0]}" Package)
status=$(dpkg-query --show --showformat='${db:Status-Status}' "$name" 2>/dev/null || true)
if [[ -n $status && $status != not-installed ]]; then
  echo "skipped: the package $name is on this machine already ($status); autopkgtest would replace it. \`dpkg -P $name\` lets it run."
  exit $kSkip
fi

echo "installed by a test" >"$mark"
purge() {
  if dpkg --purge "$name" >/dev/null; then
    rm -f "$mark"
  else
    echo "FAILED: dpkg --purge $name"
  fi
}
trap purge EXIT

output=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-autopkgtest.XXXXXX")
chmod 0755 "$output"  # apt reads the built package's folder inside it as its own user
# autopkgtest's work folder inside ours (TMPDIR): the package lists it makes
# apt keep for the built package's folder are named after that path, and go
# with it afterwards.
TMPDIR=$output autopkgtest --output-dir "$output/out" --env="DEB_BUILD_OPTIONS=parallel=$jobs" \
  "${debs[0]}" "${dscs[0]}" -- null
result=$?
echo "== autopkgtest's summary (exit status $result)"
cat "$output/out/summary" 2>/dev/null
rm -f /var/lib/apt/lists/"$(tr / _ <<<"$output")"_*
rm -rf "$output"
case $result in
  0) exit 0 ;;
  2) echo "skipped: autopkgtest skipped a test (see its reason above)"; exit $kSkip ;;
  *) echo "FAILED: autopkgtest exited with $result"; exit 1 ;;
esac
