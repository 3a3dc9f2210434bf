#!/usr/bin/env bash
# Writes the upstream tarball that the Debian source package is made of,
# tarvelo_<version>.orig.tar.xz, into OUTPUT_DIR (by default the parent of
# SOURCE_DIR, where dpkg-buildpackage -S looks for it): the sources without
# debian/, the packaging's own part, which dpkg-source packs beside it.
#
#   packaging/orig-tarball.sh [SOURCE_DIR [OUTPUT_DIR]]
#
# The files are those of the working tree: in a git checkout the committed
# and changed ones and new ones not ignored, else every file but the build
# trees. The same files give the same tarball: sorted, owned by 0:0, each
# with the time of the latest debian/changelog entry.
set -euo pipefail

source_dir=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
output_dir=$(cd "${2:-$source_dir/..}" && pwd)
changelog=$source_dir/debian/changelog

name=$(dpkg-parsechangelog -l "$changelog" -S Source)
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
upstream=${version%-*}
stamp=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
tarball=$output_dir/${name}_$upstream.orig.tar.xz

cd "$source_dir"
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -path ./build -o -path './obj-*' -o -path ./.cache -o -path ./.git \) -prune -o \
      \( -type f -o -type l \) -printf '%P\0'
  fi
}
list_files | grep -zv '^debian/' | while IFS= read -r -d '' file; do
  [[ -e $file || -L $file ]] && printf '%s\0' "$file"
done |
  tar --null --no-recursion -T - --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
      --mode='go-w,u+rw,a+rX' --transform="s,^,$name-$upstream/," -cf - |
  xz -6 -T1 >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
