#!/usr/bin/env bash
# Builds Vesmor on Debian 12, installing the packages it lacks first.
#   ./dev.sh run [ARGS...]   build and start the program
#   ./dev.sh test            build and run every test
#   ./dev.sh sanitize        build with AddressSanitizer and UBSan and run every test
#   ./dev.sh bench [ARGS...] build and run the benchmarks (Release build)
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6svg6-dev
  libsqlite3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-cryptography xvfb xauth)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local dir=$1; shift
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${generator[@]}" "$@"
  else
    cmake -S . -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

jobs=$(nproc)
case "${1:-}" in
  run)
    shift; install_missing; build build
    exec ./build/src/vesmor "$@" ;;
  test)
    install_missing; build build
    cd build && exec ctest --output-on-failure --timeout 600 -j "$jobs" ;;
  sanitize)
    install_missing; build build-sanitize -DVESMOR_SANITIZE=ON -DVESMOR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 exec ctest --output-on-failure --timeout 1200 -j "$jobs" ;;
  bench)
    shift; install_missing; build build-release -DCMAKE_BUILD_TYPE=Release -DVESMOR_TESTS=OFF
    exec ./build-release/bench/vesmor_bench "$@" ;;
  *)
    echo "usage: ./dev.sh run|test|sanitize|bench" >&2; exit 2 ;;
esac
