#!/usr/bin/env bash
# Builds the Debian source and binary packages as an archive does, with
# dpkg-buildpackage, from a copy of this source tree in an empty OUTPUT_DIR,
# so that the package tests find exactly one of each there:
#
#   OUTPUT_DIR/tarvelo_<version>.orig.tar.xz       the upstream tarball (packaging/orig-tarball.sh)
#   OUTPUT_DIR/tarvelo_<version>-<revision>.dsc    the source package, with its debian.tar.xz
#   OUTPUT_DIR/tarvelo_<version>-<revision>_<arch>.deb
#
#   build-package.sh SOURCE_DIR OUTPUT_DIR [JOBS]
#
# The copy holds the working tree's files (committed, changed, new ones not
# ignored). The build-time tests are left out (nocheck): the suite runs
# them itself, in its own build tree.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
output_dir=$2
jobs=${3:-2}

rm -rf "$output_dir"
mkdir -p "$output_dir"
output_dir=$(cd "$output_dir" && pwd)

# The sources, as the source package unpacks them: the upstream tarball,
# and debian/ beside it.
tarball=$("$source_dir/packaging/orig-tarball.sh" "$source_dir" "$output_dir")
tar -xf "$tarball" -C "$output_dir"
tree=$(find "$output_dir" -mindepth 1 -maxdepth 1 -type d)
(cd "$source_dir" && tar --exclude='debian/.debhelper' --exclude='debian/tarvelo' -cf - debian) | tar -xf - -C "$tree"

log=$output_dir/dpkg-buildpackage.log
if ! (cd "$tree" && env DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc) >"$log" 2>&1; then
  echo "dpkg-buildpackage failed; the end of its log ($log):"
  tail -60 "$log"
  exit 1
fi
name=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Source)
status=0
for kind in dsc deb; do
  found=("$output_dir/${name}"_*."$kind")
  if ((${#found[@]} != 1)) || [[ ! -f ${found[0]} ]]; then
    echo "dpkg-buildpackage left ${#found[@]} .$kind files in $output_dir"
    status=1
  else
    echo "built ${found[0]}"
  fi
done
exit $status
