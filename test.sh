#!/usr/bin/env bash
# Installs what is missing, builds Tarvo with its tests and benchmarks, and
# runs every test under Xvfb.
#   ./test.sh          Release-with-debug-info build in build-test/
#   ./test.sh --asan   AddressSanitizer + UndefinedBehaviorSanitizer build in
#                      build-asan/, running every test that needs no GLX
#   ./test.sh --tsan   ThreadSanitizer build in build-tsan/ (tests labelled "tsan")
# Extra arguments after the mode go to ctest (for example -R basekit_).
set -euo pipefail
cd "$(dirname "$0")"

mode=plain
if [ "${1:-}" = "--asan" ]; then mode=asan; shift; fi
if [ "${1:-}" = "--tsan" ]; then mode=tsan; shift; fi

./scripts/install-deps.sh

jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tarvo-ccache}"
# Paths relative to the checkout, and precompiled headers cacheable, so that
# another clone of the tree (as CI makes) reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

case "$mode" in
  plain)
    build=build-test
    cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    ctest_args=()
    ;;
  asan)
    build=build-asan
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCH=OFF)
    ctest_args=(-LE glx)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:suppressions=$PWD/scripts/asan.supp"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp"
    ;;
  tsan)
    build=build-tsan
    # No precompiled headers here: a race-checked QtCore header restored
    # from the compiler cache made each compile that used it grow past
    # 20 GB, until the kernel killed it.
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DTARVO_TSAN=ON -DTARVO_BUILD_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)
    ctest_args=(-L tsan)
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$PWD/scripts/tsan.supp"
    ;;
esac

cmake -S . -B "$build" -G Ninja "${cmake_args[@]}"
# Build-time tools (resource bakers and the like) are sanitized too; their
# exit-time leaks are not the tests' business.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$jobs"

cd "$build"
# Tests under real X windows start an X server each (scripts/own-x-server.sh);
# this one serves whatever runs a program of its own under X.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure -j "$jobs" "${ctest_args[@]}" "$@"

# On CI each build runs once: once its tests pass, its tree makes room for the
# next build (the compiler cache keeps what it compiled).
if [[ -n "${CI:-}" ]]; then
  cd ..
  rm -rf "$build"
fi
