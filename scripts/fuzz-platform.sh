#!/usr/bin/env bash
# Builds the libFuzzer targets of the platform stand-ins (the camera SDK's
# image encoder and feature load, the 3D renderer's data and parameter
# input) with clang in
# their own build folder, only those areas, and runs each for a while
# (FUZZ_SECONDS, default 60). The renderer targets draw into an Xvfb window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-platform-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-8}"
# FUZZ_TARGETS picks some of them (default all).
targets="${FUZZ_TARGETS:-save_image feature_load render_update render_param}"

# As in fuzz-app.sh: the stand-ins are built to allow no undefined symbol,
# and get their sanitizer symbols from the program.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON \
  -DTARVO_ONLY="platform/camerasdk;platform/render3d" \
  -DCMAKE_CXX_STANDARD_LIBRARIES="-Wl,-z,undefs"
build_targets=()
for target in $targets; do build_targets+=("fuzz_$target"); done
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j"$jobs" --target "${build_targets[@]}"

corpus="$build/fuzz/corpus"
# Records: pixel type index, image type, width, height (u16), stated
# source length, output size (u32), padding; then pixels.
mkdir -p "$corpus/save_image"
printf '\x00\x01\x04\x00\x02\x00\x08\x00\x00\x00\x00\x04\x00\x00\x00\x00ABCDEFGH' > "$corpus/save_image/mono8"
printf '\x02\x01\x02\x00\x01\x00\x06\x00\x00\x00\x00\x04\x00\x00\x00\x00RGBrgb' > "$corpus/save_image/bgr8"
printf '\x01\x01\x03\x00\x03\x00\x05\x00\x00\x00\x10\x00\x00\x00\x00\x00short' > "$corpus/save_image/short-source"
# Feature files: one the camera takes, CR LF lines with a comment, another
# model's, random bytes, an empty file, one cut inside a line, values out
# of range or of the wrong kind, a zero byte and what follows it.
mkdir -p "$corpus/feature_load"
printf '# Vesk camera features\nModel=VK-GM2448\nWidth=800\nHeight=600\nGain=2.5\nPixelFormat=Mono8\nReverseX=1\n' \
  > "$corpus/feature_load/taken"
printf '# edited\r\n\r\nModel=VK-GM2448\r\nExposureTime=5000\r\n' > "$corpus/feature_load/crlf"
printf 'Model=VK-UC1280\nGain=2\n' > "$corpus/feature_load/other-model"
LC_ALL=C awk 'BEGIN { srand(100); for (i = 0; i < 600; i++) printf "%c", int(rand() * 255) + 1 }' \
  > "$corpus/feature_load/random-bytes"
: > "$corpus/feature_load/empty"
printf 'Model=VK-GM2448\nWidth=800\nHeight=4' > "$corpus/feature_load/cut-line"
printf 'Model=VK-GM2448\nGain=99999\nExposureTime=-5\nWidth=7\nGainRaw=abc\nPixelFormat=None\nPayloadSize=1\n' \
  > "$corpus/feature_load/refused-values"
printf 'Model=VK-GM2448\nGain=3\n\0Gain=9\n' > "$corpus/feature_load/zero-byte"
# Renderer records: type, length (i32), points.
mkdir -p "$corpus/render_update"
printf '\x01\x0c\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x40\x00\x00\x40\x40' > "$corpus/render_update/one-point"
printf '\x23\x0c\x00\x00\x00\x00\x00\xc0\x7f\x00\x00\x80\x7f\x00\x00\x00\x00\x03\x0b\x00\x00\x00' > "$corpus/render_update/nan-line"
printf '\x41\xf4\xff\xff\xff' > "$corpus/render_update/negative-model"
mkdir -p "$corpus/render_param"
printf 'LineNum\x0012' > "$corpus/render_param/linenum"
printf 'ExpanRatio\x00%s' "$(printf '9%.0s' $(seq 1 70))" > "$corpus/render_param/too-long"
printf 'Unknown\x001' > "$corpus/render_param/unknown"

status=0
for target in $targets; do
  echo "== fuzz_$target for ${seconds}s"
  run=()
  leaks=1
  case "$target" in
    render_*)
      # The X and GL libraries keep their own allocations to the end.
      run=(xvfb-run -a -s "-screen 0 640x480x24")
      leaks=0
      ;;
  esac
  (cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=$leaks UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    "${run[@]}" "./fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus/$target") || status=1
done
exit $status
