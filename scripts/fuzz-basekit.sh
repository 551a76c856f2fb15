#!/usr/bin/env bash
# Builds the libFuzzer targets of libBasekit with clang in their own build
# folder and runs each for a while (FUZZ_SECONDS, default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-basekit-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-8}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON \
  -DTARVO_ONLY=basekit
cmake --build "$build" -j"$jobs" --target fuzz_basekit_compute fuzz_basekit_ubq

corpus="$build/fuzz/corpus"
mkdir -p "$corpus/compute" "$corpus/ubq"
for f in "1+2*3" "2*abs(-3)+pow(2,10)" "5>1?2:3" "1?0?5:6:7" "max((1?2:3),4)" "0x10+1.5e+3" "~1<<3" "-(2+3)*2"; do
  printf '%s' "$f" > "$corpus/compute/$(printf '%s' "$f" | md5sum | cut -c1-16)"
done
printf '\x01' > "$corpus/ubq/empty"
printf '\x00123\n456\n' > "$corpus/ubq/text"
# Valid containers (first byte odd: the container is fuzzed), so that the
# fuzzer starts past the magic and CRC checks.
if command -v python3 >/dev/null; then
  python3 - "$corpus/ubq" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def crc(b):
    return (~zlib.crc32(b, 0xFFFFFFFF)) & 0xFFFFFFFF
formats = [b"Unit:1 Valid:1 Endian:B", b"Unit:2 Valid:3 Endian:L Meaning:x", b"Unit:4 Valid:3 Endian:B Meaning:y",
           b"Unit:4 Valid:H Endian:L", b"Unit:4 Valid:L Endian:B", b"Format:txt"]
for i, desc in enumerate(formats):
    for after in (False, True):
        data = bytearray(256)
        struct.pack_into("<I", data, 0, 0x5A5AAA55)
        data[120:120 + len(desc)] = desc
        data += bytes(range(1, 17))
        crcpos = 12
        if after:
            crcpos = len(data)
            data += b"\0\0\0\0" + b"tail"
        struct.pack_into("<I", data, 8, crcpos)
        struct.pack_into("<I", data, 32, 256)
        span = (crcpos - 16) if after else (len(data) - 16)
        struct.pack_into("<I", data, 36, span)
        struct.pack_into("<I", data, crcpos, crc(bytes(data[16:16 + span])))
        open("%s/container-%d-%d" % (out, i, after), "wb").write(b"\x01" + bytes(data))
PY
fi

status=0
for target in compute ubq; do
  echo "== fuzz_basekit_$target for ${seconds}s"
  (cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    "./fuzz_basekit_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$corpus/$target") || status=1
done
exit $status
