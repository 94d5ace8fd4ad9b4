#!/usr/bin/env bash
# Builds the Debian package from a finished build tree into a scratch directory and checks it:
# the file list holds the binaries, the desktop file, the MIME entry, the icons, the man pages,
# the AppStream file, the shell completions, the catalogs of messages, the copyright file and
# the changelog; lintian finds no error and no warning; the dependencies are declared and apt
# can satisfy them; unpacked into a scratch root, the desktop file and the AppStream file
# validate, the MIME entry compiles, the man pages pass mandoc's lint and read, both binaries
# tell the package's version, and the batch tool speaks German from the catalog it installs.
#   scripts/check-deb.sh BUILD_DIR with-editor|without-editor
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
editor="${2:-with-editor}"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-deb.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $scratch/out"
deb="${debs[0]}"
echo "built $(basename "$deb")"

# The file list.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/files"
expected=(
  /usr/bin/quorvel-cli
  /usr/share/applications/quorvel.desktop
  /usr/share/mime/packages/quorvel.xml
  /usr/share/icons/hicolor/scalable/apps/quorvel.svg
  /usr/share/man/man1/quorvel.1.gz
  /usr/share/man/man1/quorvel-cli.1.gz
  /usr/share/metainfo/org.example.quorvel.metainfo.xml
  /usr/share/bash-completion/completions/quorvel
  /usr/share/bash-completion/completions/quorvel-cli
  /usr/share/zsh/vendor-completions/_quorvel
  /usr/share/zsh/vendor-completions/_quorvel-cli
  /usr/share/doc/quorvel/copyright
  /usr/share/doc/quorvel/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png")
done
while read -r lang; do
  [[ -z "$lang" || "$lang" == \#* ]] && continue
  expected+=("/usr/share/locale/$lang/LC_MESSAGES/quorvel.mo")
done <"$(dirname "${BASH_SOURCE[0]}")/../po/LINGUAS"
[ "$editor" = with-editor ] && expected+=(/usr/bin/quorvel /usr/share/quorvel/translations/quorvel_de.qm
                                          /usr/share/quorvel/translations/quorvel_fr.qm)
for f in "${expected[@]}"; do
  grep -qxF "$f" "$scratch/files" || fail "the package does not hold $f"
done

# Debian's own package check: nothing above informational notes.
lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$scratch/lintian.log" >&2; then fail "lintian reports errors or warnings"; fi

# The declared dependencies: computed, and each one a package this system knows.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libc6 libstdc++6 libgettextpo0 libxml2; do
  grep -qw "$lib" <<<"$depends" || fail "Depends lacks $lib"
done
[ "$editor" = with-editor ] && { grep -qw libqt6widgets6 <<<"$depends" || fail "Depends lacks libqt6widgets6"; }
tr ',' '\n' <<<"$depends" | sed 's/[ (].*//; s/^ *//' | while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W "$pkg" >/dev/null 2>&1 || fail "declared dependency $pkg is not a known package"
done

# apt would install it here: every declared dependency is satisfiable (a simulation only).
apt-get install --simulate "$deb" >"$scratch/apt.log" 2>&1 && grep -q '^Inst quorvel ' "$scratch/apt.log" \
  || { cat "$scratch/apt.log" >&2; fail "apt-get cannot install the package"; }

# Installed into a scratch root.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/quorvel.desktop" \
  || fail "desktop-file-validate refused the desktop file"
mkdir -p "$scratch/mime/packages"
cp "$root/usr/share/mime/packages/quorvel.xml" "$scratch/mime/packages/"
XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>"$scratch/mime.log" || { cat "$scratch/mime.log" >&2; fail "update-mime-database failed"; }
[ -s "$scratch/mime.log" ] && { cat "$scratch/mime.log" >&2; fail "update-mime-database complained"; }
grep -qx '50:application/x-quorvel-strdef:\*.strdef' "$scratch/mime/globs2" || fail "no MIME glob for *.strdef"
grep -qx '50:application/x-vard5-v5tx:\*.v5tx' "$scratch/mime/globs2" || fail "no MIME glob for *.v5tx"
grep -q '^MimeType=application/x-quorvel-strdef;' "$root/usr/share/applications/quorvel.desktop" \
  || fail "the desktop file does not open *.strdef"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.quorvel.metainfo.xml" \
  >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log" >&2; fail "appstreamcli refused the metainfo file"; }
for page in quorvel quorvel-cli; do
  warnings="$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man page $page(1): $warnings"
  lint="$(mandoc -Tlint -W warning "$root/usr/share/man/man1/$page.1.gz" 2>&1)" || fail "mandoc -Tlint $page(1): $lint"
done

# One version everywhere: the package, the newest changelog entry and release, both binaries.
version="$(dpkg-deb -f "$deb" Version)"
zcat "$root/usr/share/doc/quorvel/changelog.gz" | head -1 | grep -qF "quorvel ($version)" \
  || fail "the changelog does not start with version $version"
grep -m1 '<release ' "$root/usr/share/metainfo/org.example.quorvel.metainfo.xml" | grep -qF "version=\"$version\"" \
  || fail "the newest release of the metainfo file is not $version"
for page in quorvel quorvel-cli; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | head -1 | grep -qF "\"Quorvel $version\"" \
    || fail "the man page $page(1) does not name version $version"
done
[ "$("$root/usr/bin/quorvel-cli" --version)" = "quorvel-cli $version" ] || fail "quorvel-cli --version is not $version"
if [ "$editor" = with-editor ]; then
  [ "$("$root/usr/bin/quorvel" --version)" = "quorvel $version" ] || fail "quorvel --version is not $version"
fi
# The batch tool finds its catalogs where the package puts them, beside its own folder.
LANGUAGE=de "$root/usr/bin/quorvel-cli" --help | grep -q '^Aufruf: quorvel-cli ' \
  || fail "the installed quorvel-cli does not find its German catalog"
echo "check-deb: the package is complete"
