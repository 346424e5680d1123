#!/usr/bin/env bash
# fetch-debian-source.sh PACKAGE FOLDER: the upstream sources of a Debian source package unpacked in
# FOLDER/source, fetched with apt through a private state below FOLDER that holds deb-src entries for
# the suites the machine's own entries name. The machine's apt configuration and lists stay as they
# are. A second call with the sources already unpacked does nothing.
set -euo pipefail
package=$1
folder=$2
if [[ -f "$folder/source/.unpacked" ]]; then
  exit 0
fi
state="$folder/apt"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources.list.d"
found=0
for list in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$list" ]] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$list" > "$state/sources.list.d/$(basename "$list")"
  found=1
done
if [[ $found -eq 0 ]]; then
  echo "fetch-debian-source: no deb822 apt entries to derive deb-src entries from" >&2
  exit 1
fi
options=(-q -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/sources.list.d"
         -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache")
apt-get "${options[@]}" update
rm -rf "$folder/download" "$folder/source"
mkdir -p "$folder/download" "$folder/source"
# Only the upstream tarball is needed; a missing Debian part does not matter.
(cd "$folder/download" && apt-get "${options[@]}" source --download-only "$package") || true
shopt -s nullglob
tarballs=("$folder/download"/*.orig.tar.*)
if [[ ${#tarballs[@]} -eq 0 ]]; then
  echo "fetch-debian-source: no upstream tarball of $package was fetched" >&2
  exit 1
fi
tar -xf "${tarballs[0]}" -C "$folder/source" --strip-components=1
touch "$folder/source/.unpacked"
