#!/usr/bin/env bash
# Builds Vesmor on Debian 12, installing the packages it lacks first.
#   ./dev.sh run [ARGS...]   build and start the program
#   ./dev.sh test            build and run every test (as an unprivileged user when run as root)
#   ./dev.sh sanitize        build with AddressSanitizer and UBSan and run every test
#   ./dev.sh bench [ARGS...] build and run the benchmarks (Release build)
#   ./dev.sh fuzz            build the fuzz targets with clang and run each for a minute
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6svg6-dev qt6-pdf-dev
  libsqlite3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-cryptography xvfb xauth xdotool)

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
  cmake --build "$dir" --parallel "$jobs"
}

# Root passes every permission check, which hides the faults an ordinary user meets (read-only
# folders, private work folders, unwritable paths). As root the tests therefore run as the
# unprivileged user vesmor-test, on a copy of the sources in a folder that user owns (the clone
# itself may lie where it cannot even look, such as /root), built there by that user, with a
# private home, runtime and temporary folder.
test_user=vesmor-test
unprivileged_tests() {
  id -u "$test_user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user"
  local stage
  stage="/var/tmp/vesmor-tests/$(basename "$PWD")-$(printf '%s' "$PWD" | sha256sum | cut -c1-12)"
  mkdir -p "$stage"
  chown "$test_user:$test_user" "$stage"
  chmod 0700 "$stage"
  as_test_user() {
    setpriv --reuid="$test_user" --regid="$test_user" --init-groups --reset-env -- \
      env HOME="$stage/home" XDG_RUNTIME_DIR="$stage/runtime" TMPDIR="$stage/tmp" CCACHE_DIR="$stage/ccache" \
      VESMOR_JOBS="$jobs" \
      "$@"
  }
  as_test_user bash -c 'rm -rf "$0/src" && mkdir -p "$0/src" "$0/home" "$0/tmp" "$0/ccache" && mkdir -m 0700 -p "$0/runtime"' "$stage"
  # File times are kept, so an unchanged source is not built again.
  tar --exclude=./.git --exclude='./build*' -cf - . | as_test_user tar -C "$stage/src" -xpf -
  as_test_user bash -c 'cd "$0/src" && exec ./dev.sh build-only "$0/build"' "$stage"
  as_test_user bash -c 'cd "$0/build" && exec ctest --output-on-failure --timeout 600 -j "$1"' "$stage" "$jobs"
}

# VESMOR_JOBS limits the parallel builds and tests on a shared machine.
jobs=${VESMOR_JOBS:-$(nproc)}
case "${1:-}" in
  run)
    shift; install_missing; build build
    exec ./build/src/vesmor "$@" ;;
  test)
    install_missing
    if [ "$(id -u)" -eq 0 ]; then
      unprivileged_tests
      exit
    fi
    build build
    cd build && exec ctest --output-on-failure --timeout 600 -j "$jobs" ;;
  build-only)
    # Used by the unprivileged test run: builds without installing anything.
    shift; dir=$1; shift; build "$dir" "$@"; exit ;;
  sanitize)
    install_missing; build build-sanitize -DVESMOR_SANITIZE=ON -DVESMOR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    cd build-sanitize &&
      ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        exec ctest --output-on-failure --timeout 1200 -j "$jobs" ;;
  bench)
    shift; install_missing; build build-release -DCMAKE_BUILD_TYPE=Release -DVESMOR_TESTS=OFF
    ./build-release/bench/vesmor_bench "$@"
    # The views as the user meets them (on the offscreen platform unless another is asked for).
    ./build-release/bench/vesmor_ui_bench "$@"
    # Start to window, as a user waits for it: on an empty profile, then on the books the
    # benchmarks wrote.
    bench/startup-time.sh --runs 3 build-release/src/vesmor
    for size in 100000 1000000; do
      for book in build-release/bench-books/book-*-"$size"-*.vsm; do
        if [ -f "$book" ]; then
          echo "== $size transactions"
          bench/startup-time.sh --runs 3 build-release/src/vesmor "$book"
        fi
      done
    done ;;
  fuzz)
    packages+=(clang-14 libclang-rt-14-dev); install_missing
    build build-fuzz -DVESMOR_FUZZ=ON -DVESMOR_TESTS=OFF -DVESMOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    failed=()
    # Undefined behaviour stops a target like a crash (the build makes it unrecoverable as well).
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    # Every target has a folder of seeds (fuzz/CMakeLists.txt insists), so the folders name them all.
    for seeds in fuzz/corpus/*/; do
      name=$(basename "$seeds")
      if [ ! -x "build-fuzz/fuzz/fuzz_$name" ]; then
        echo "fuzz/corpus/$name has no target fuzz_$name in fuzz/CMakeLists.txt" >&2
        failed+=("$name")
        continue
      fi
      # New inputs go to a corpus of the build tree; the seeds in the repository stay as they are.
      mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
      echo "== fuzz_$name for ${FUZZ_SECONDS:-60} s"
      "./build-fuzz/fuzz/fuzz_$name" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/crashes/$name/" -print_final_stats=1 "build-fuzz/corpus/$name" "$seeds" ||
        failed+=("$name")
    done
    if [ ${#failed[@]} -gt 0 ]; then
      echo "fuzz targets that found a fault: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
      exit 1
    fi ;;
  *)
    echo "usage: ./dev.sh run|test|sanitize|bench|fuzz" >&2; exit 2 ;;
esac
