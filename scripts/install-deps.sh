#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks use.
# Idempotent: skips apt entirely when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config mold
  qtbase5-dev qtmultimedia5-dev qttranslations5-l10n
  # Qt's private API: the wait box's key keeper (funcpage) sees the window system's keys, and the
  # tests' guard against unanswered boxes reads whether a dialog's own loop runs.
  qtbase5-private-dev
  libsqlite3-dev sqlite3
  libtinyxml2-dev
  libfreeimage-dev libgif-dev
  libepoxy-dev libgl-dev libegl-dev libx11-dev libxtst-dev libxcb1-dev
  libopenal-dev
  libavcodec-dev libavutil-dev libswscale-dev
  libssl-dev
  libgtest-dev libgmock-dev xvfb xauth libgl1-mesa-dri libegl-mesa0 ffmpeg
  # The window manager of the tests run by scripts/with-own-desktop.
  openbox
  # The compositing window manager of the tests that scripts/with-own-desktop runs under it
  # (QV_WINDOW_MANAGER=metacity): what a box leaves on the screen as it goes.
  metacity
  fonts-dejavu-core fonts-noto-cjk
  python3 libxml2-utils iproute2 tcpdump
)
# The clang build of scripts/test (QV_CLANG=1) and its libFuzzer targets.
if [ "${QV_CLANG:-0}" = 1 ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo -E); fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
