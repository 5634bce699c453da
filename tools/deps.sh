#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config git
  nlohmann-json3-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev xvfb xauth
  python3-fonttools  # tools/pack_content.py: the web package's fonts
  xdotool  # bench/idle_cpu.py: taps into a room under Xvfb
  gnuplot-nox valgrind  # tools/bench: the plot and the instruction counts
  vorbis-tools  # tools/make_sounds.py: oggenc encodes the music
  python3  # the tests' local web server (tests/support/http_server.py)
  clang libclang-rt-14-dev mono-mcs mono-runtime  # fuzzers; the save file against Mono's serialiser
  emscripten nodejs chromium  # the web build and its browser tests
  default-jdk-headless groovy  # the Android bridge's tests in a Java VM; tools/check_android
  g++-aarch64-linux-gnu qemu-user  # the arm64 build and its tests under qemu (tools/arm64_check)
  libcurl4-openssl-dev:arm64 libgtest-dev:arm64 libstdc++6:arm64
)
# Debian's npm is a package of its own; other builds of nodejs bring theirs.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# The arm64 packages come from Debian's multiarch.
if [[ " ${missing[*]} " == *":arm64 "* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
