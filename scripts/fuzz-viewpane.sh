#!/usr/bin/env bash
# Builds the libFuzzer target of libViewpane's frame converter (with the
# camera SDK stand-in for its encoder) with clang in its own build folder,
# only those areas, and runs it for a while (FUZZ_SECONDS, default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-viewpane-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-8}"
# FUZZ_TARGETS picks some of them (default all).
targets="${FUZZ_TARGETS:-data_process}"

# As in fuzz-app.sh: the stand-ins are built to allow no undefined symbol,
# and get their sanitizer symbols from the program.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON \
  -DTARVO_ONLY="platform/camerasdk;viewpane" \
  -DCMAKE_CXX_STANDARD_LIBRARIES="-Wl,-z,undefs"
build_targets=()
for target in $targets; do build_targets+=("fuzz_$target"); done
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j"$jobs" --target "${build_targets[@]}"

corpus="$build/fuzz/corpus"
# Records: format index, width, height (s16), stated length (u32), range
# mode, range ends, target size (u16, times 4), skip flag, null flag; then
# the frame: a grey 4 x 2, a depth 3 x 1 with an invalid sample, a profile
# line of two points, a planar fixed-point point, a frame one byte short and
# sizes not positive.
mkdir -p "$corpus/data_process"
printf '\x00\x04\x00\x02\x00\x08\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08' \
  > "$corpus/data_process/mono8"
printf '\x03\x03\x00\x01\x00\x06\x00\x00\x00\x02\x02\x05\x00\x04\x00\x00\x00\x80\x64\x00\xc8\x00' \
  > "$corpus/data_process/c16-absolute"
printf '\x08\x02\x00\x01\x00\x18\x00\x00\x00\x01\x00\x00\x10\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x05\x00\x00\x00\x06\x00\x00\x00' \
  > "$corpus/data_process/abc32"
printf '\x07\x01\x00\x01\x00\x0c\x00\x00\x00\x01\x00\x00\x10\x00\x00\x00\x00\x02\x80\x00\x00\x01\x00\x00\xff\xfe\x80\x00' \
  > "$corpus/data_process/planar"
printf '\x04\x02\x00\x02\x00\x0f\x00\x00\x00\x03\x0a\x5a\x00\x04\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00' \
  > "$corpus/data_process/c32-short"
printf '\x09\xff\xff\x00\x00\x10\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x01\x02\x03\x04' \
  > "$corpus/data_process/negative-size"

status=0
for target in $targets; do
  echo "== fuzz_$target for ${seconds}s"
  (cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    "./fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=10 "$corpus/$target") || status=1
done
exit $status
