#!/usr/bin/env bash
# lintian, Debian's package checker, on the packages made by
# packaging/build-packages.sh: no error and no warning, and none of the
# informational tags that say a program was built without the distribution's
# hardening or shipped unstripped. An override may silence only the tags named
# in ALLOWED_OVERRIDES, each explained in the override file beside it.
# Also: the packages' version is the newest changelog entry's.
# Usage: lintian.sh DIRECTORY_WITH_THE_DEBS
set -euo pipefail

debdir=$(readlink -f "$1")
for tool in lintian dpkg-deb dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
changelog="$here/../../packaging/debian/changelog"
ALLOWED_OVERRIDES="initial-upload-closes-no-bugs"
FORBIDDEN_INFO="hardening-no-bindnow|hardening-no-fortify-functions|hardening-no-relro|hardening-no-pie|binary-has-unneeded-section|unstripped-binary-or-object"

fail() {
  echo "FAIL: $*"
  exit 1
}

shopt -s nullglob
debs=("$debdir"/pixelsifter_*.deb "$debdir"/pixelsifter-times_*.deb)
[[ ${#debs[@]} -eq 2 ]] || fail "not the two packages in $debdir: $(ls "$debdir")"

version=$(dpkg-parsechangelog -l "$changelog" -S Version)
for deb in "${debs[@]}"; do
  [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
    fail "$(basename "$deb") is version $(dpkg-deb -f "$deb" Version), the changelog's newest entry $version"
  [[ $(dpkg-deb -f "$deb" Source) == pixelsifter ]] || fail "$(basename "$deb") names no source pixelsifter"
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# lintian's own exit status only counts errors; the tags are judged here.
lintian --info --display-info --show-overrides --fail-on none "${debs[@]}" >"$log" 2>&1 ||
  fail "lintian did not run: $(cat "$log")"
grep -qE '^(E|W|I|P|O|X): |^$' "$log" || [[ ! -s "$log" ]] || fail "lintian said something unexpected: $(cat "$log")"
problems=$(grep -E "^(E|W): |^I: [^ ]+ ($FORBIDDEN_INFO)( |$)" "$log" || true)
overridden=$(grep -E '^O: ' "$log" | grep -vE "^O: [^ ]+ ($ALLOWED_OVERRIDES)( |$)" || true)
[[ -z "$problems" ]] || fail "lintian:"$'\n'"$problems"
[[ -z "$overridden" ]] || fail "lintian tags silenced by an override that is not allowed:"$'\n'"$overridden"
echo "PASS: $(cd "$debdir" && echo pixelsifter*_*.deb) $version: no lintian error or warning, hardened and stripped"
grep -E '^I: ' "$log" | sed 's/^/  (info) /' || true
