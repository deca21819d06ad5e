#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds and runs the
# consumers twice: with pkg-config, and with find_package(VX40); the C one as
# C99, the C++ one as C++17. Then runs the installed programs from the
# prefix, with nothing telling them where the libraries are.
set -euo pipefail
build=$1
cc=$2
cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
pcdir=$(dirname "$(find "$prefix" -name vx40.pc | head -n 1)")
export PKG_CONFIG_PATH=$pcdir
libdir=$(pkg-config --variable=libdir vx40)

# shellcheck disable=SC2046
"$cc" -std=c99 -pedantic -Wall -Wextra -Werror "$here/consumer.c" \
    $(pkg-config --cflags --libs vx40) -o "$scratch/consumer-pkgconfig"
LD_LIBRARY_PATH=$libdir "$scratch/consumer-pkgconfig"
# shellcheck disable=SC2046
"$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror "$here/consumer_sim.cpp" \
    $(pkg-config --cflags --libs vx40sim) -o "$scratch/consumer-sim-pkgconfig"
LD_LIBRARY_PATH=$libdir "$scratch/consumer-sim-pkgconfig"

cmake -S "$here" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
LD_LIBRARY_PATH=$libdir "$scratch/cmake-build/consumer"
LD_LIBRARY_PATH=$libdir "$scratch/cmake-build/consumer_sim"

# The installed programs find the installed libraries on their own.
unset LD_LIBRARY_PATH
bin=$prefix/bin
listing=$("$bin/vx40" --simulate list)
grep -q "ML11" <<<"$listing" || { echo "run_consumer: vx40 --simulate list gave: $listing" >&2; exit 1; }
echo "run_consumer: vx40 --simulate list: ok"
if [[ ${VX40_INSTALLED_CONFIG:-0} == 1 ]]; then
    version=$(QT_QPA_PLATFORM=offscreen "$bin/vx40-config" --version)
    grep -q "[0-9]\+\.[0-9]\+\.[0-9]\+" <<<"$version" ||
        { echo "run_consumer: vx40-config --version gave: $version" >&2; exit 1; }
    echo "run_consumer: vx40-config --version: ok ($version)"
fi
