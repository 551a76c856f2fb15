#!/usr/bin/env bash
# Builds the libFuzzer targets of libScoutlist with clang in its own build
# folder and runs each for a while (FUZZ_SECONDS, default 60): the
# network-card helpers (gateway search in route text of any shape, the
# kernel-table reader, address conversion, fixed-field texts) and the reader
# and writer of the producer choice kept in CtiConfig.ini.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-scoutlist-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-8}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON \
  -DTARVO_ONLY="basekit;scoutlist"
cmake --build "$build" -j"$jobs" --target fuzz_scoutlist_routes fuzz_scoutlist_cticonfig

corpus="$build/fuzz/corpus/routes"
mkdir -p "$corpus"
printf 'eth0\n192.168.1.10\n0.0.0.0 192.168.10.1 0.0.0.0 UG 100 0 0 eth0\n0.0.0.0 192.168.1.1 0.0.0.0 UG 100 0 0 eth0\n' > "$corpus/gateway"
printf 'eth0.100\n10.0.0.5\n192.168.1.0 0.0.0.0 255.255.255.0 U 0 0 0 eth0\ndefault via 10.0.0.1 dev eth0.100\n' > "$corpus/vlan"
printf 'Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\neth0\t00000000\t010AA8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n' > "$corpus/proc"
printf 'wlan0\n172.16.0.9\n..1.2 172.16.0.255 172.16.0.01 x.y.z.w 172.16.0.254 wlan0\n' > "$corpus/odd"

echo "== fuzz_scoutlist_routes for ${seconds}s"
cd "$build/fuzz"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
  ./fuzz_scoutlist_routes -max_total_time="$seconds" -max_len=4096 -timeout=10 "$corpus"

corpus="$build/fuzz/corpus/cticonfig"
mkdir -p "$corpus"
printf 'xCML.cti:2;y.cti:0;' > "$corpus/stored"
printf ' a.cti : 1 ;;b.cti:x;c.cti;:3;d.cti:2:9;' > "$corpus/edited"
printf 'VeskFG_A.cti:1,VeskFG_B.cti:0;\xc3\xa4.cti:2;' > "$corpus/odd"

echo "== fuzz_scoutlist_cticonfig for ${seconds}s"
cd "$build/fuzz"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
  ./fuzz_scoutlist_cticonfig -max_total_time="$seconds" -max_len=4096 -timeout=10 "$corpus"
