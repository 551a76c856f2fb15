#!/usr/bin/env bash
# Builds the libFuzzer targets of libSkinkit with clang in their own build
# folder and runs each for a while (FUZZ_SECONDS, default 60): the layout
# text's reader and writer round trip, and a grid laid out from the text.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-skinkit-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-8}"
targets=(layout grid)

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON \
  -DTARVO_ONLY="basekit;skinkit"
# The skin build tools are sanitized too; their exit-time leaks do not matter.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_skinkit_}"

corpus="$build/fuzz/corpus"
mkdir -p "$corpus/layout" "$corpus/grid"
seeds=(
  "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)*"
  "3;3;(0,0,1,1)*(0,2,0,2)*(1,2,1,2)*(2,0,2,0)*(2,1,2,1)*(2,2,2,2)*"
  "2;2;" "2;2" "2;2;(0,0,0,0)*;" "1;2;(0,1,-1,-1)*" "1;1;(a,0,0)*"
  "2147483647;1;(2147483646,0,2147483647,0)*" "0;0;(-2,-3,-2,-3)*"
)
for s in "${seeds[@]}"; do
  name="$(printf '%s' "$s" | md5sum | cut -c1-16)"
  printf '%s' "$s" > "$corpus/layout/$name"
  # The grid target takes a size and a spacing in its first two bytes.
  printf '\x01\x01%s' "$s" > "$corpus/grid/$name"
done

status=0
for target in "${targets[@]}"; do
  echo "== fuzz_skinkit_$target for ${seconds}s"
  (cd "$build/fuzz" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    "./fuzz_skinkit_$target" -max_total_time="$seconds" -max_len=2048 -timeout=10 "$corpus/$target") || status=1
done
exit $status
