#!/usr/bin/env bash
# Installs the Debian packages the build needs (when run as root and something is missing),
# then configures and builds one build tree.
#   scripts/setup.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"; shift

packages=(cmake g++ make pkg-config ninja-build qt6-base-dev libfreetype-dev libfontconfig-dev
          libcli11-dev libxcb1-dev nlohmann-json3-dev libxml2-dev libxml2-utils qt6-l10n-tools qt6-translations-l10n libpng-dev libgettextpo-dev libgtest-dev zlib1g-dev
          fonts-dejavu-core fonts-dejavu-extra gettext translate-toolkit desktop-file-utils dpkg-dev file xvfb xauth
          lintian appstream mandoc bash-completion zsh
          clang libfuzzer-14-dev libclang-rt-14-dev
          libhunspell-dev hunspell-de-de hunspell-fr hunspell-en-us)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages (run as root to install them): ${missing[*]}" >&2
  fi
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$here/$build_dir/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ "$#" -gt 0 ]; then
  # An existing tree takes the options given now, too.
  cmake -S "$here" -B "$here/$build_dir" "$@"
fi
cmake --build "$here/$build_dir" --parallel "$(nproc)"
