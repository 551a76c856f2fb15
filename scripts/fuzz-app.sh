#!/usr/bin/env bash
# Builds the libFuzzer targets of the program with clang in their own build
# folder and runs each for a while (FUZZ_SECONDS, default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-app-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-8}"
# FUZZ_TARGETS picks some of them (default all).
targets="${FUZZ_TARGETS:-feature_trans feature_tree project_sections lut_import histogram event_lock dpc_csv}"

# clang links no sanitizer runtime into shared libraries: a library built to
# allow no undefined symbol (the render engine) gets its sanitizer symbols
# from the program, hence the last option.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=ON \
  -DCMAKE_CXX_STANDARD_LIBRARIES="-Wl,-z,undefs"
# The skin build tools are sanitized too; their exit-time leaks do not matter.
build_targets=()
for target in $targets; do build_targets+=("fuzz_$target"); done
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j"$jobs" --target "${build_targets[@]}"

corpus="$build/fuzz/corpus"
mkdir -p "$corpus/feature_trans"
# The program's own table, a camera's dictionary and a few small cases.
cp "$root/app/UI/MainWindow/FeatureTree/Items/Features.xml" "$corpus/feature_trans/features"
for f in "$root"/platform/camerasdk/devices/dictionaries/*.xml; do
  cp "$f" "$corpus/feature_trans/dict-$(basename "$f" .xml)"
done
printf '<T><Feature Name="A"><DisplayName::cn>a</DisplayName::cn><EnumEntry Name="On"><DisplayName::cn>b</DisplayName::cn></EnumEntry></Feature><Feature Name="A"/></T>' \
  > "$corpus/feature_trans/twice"
printf '<?xml version="1.0" encoding="latin1"?><T><Feature><Description::cn>x</Description::cn></Feature></T>' \
  > "$corpus/feature_trans/nameless"

# The camera models, and small descriptions with cycles, repeated names,
# references to nothing and no Root.
mkdir -p "$corpus/feature_tree"
for f in "$root"/platform/camerasdk/devices/models/*.xml; do
  cp "$f" "$corpus/feature_tree/model-$(basename "$f" .xml)"
done
# Files written the ways cameras ship them: features of Root's own,
# formulas and registers of every kind, names nobody defines, unbounded floats.
for f in "$root"/tests/data/feature_tree/*.xml; do
  cp "$f" "$corpus/feature_tree/fixture-$(basename "$f" .xml)"
done
printf '<R><Category Name="Root"><pFeature>A</pFeature></Category><Category Name="A"><pFeature>A</pFeature><pFeature>B</pFeature></Category><Integer Name="B"><pValue>C</pValue><PollingTime>75</PollingTime></Integer><Integer Name="C"><pValue>B</pValue><Cachable>NoCache</Cachable></Integer></R>' \
  > "$corpus/feature_tree/cycles"
printf '<R><Category Name="Root"><pFeature>N</pFeature><pFeature></pFeature></Category><IntReg Name="N"/><Integer Name="N"><pSelected>X</pSelected><pIsLocked>L</pIsLocked></Integer><StructReg Name="S"><pInvalidator>N</pInvalidator><StructEntry Name="E"/></StructReg><Boolean Name="X"><pValue>E</pValue></Boolean></R>' \
  > "$corpus/feature_tree/names"
printf '<R><Category Name="Main"><pFeature>A</pFeature></Category></R>' > "$corpus/feature_tree/no-root"

# The camera models (their events in the "EventControl" group), and groups
# with the lock missing, doubled, nested too deep or cut short.
mkdir -p "$corpus/event_lock"
for f in "$root"/platform/camerasdk/devices/models/gige_colour.xml "$root"/platform/camerasdk/devices/models/gige_frame_info.xml; do
  cp "$f" "$corpus/event_lock/model-$(basename "$f" .xml)"
done
printf '<R><Group Comment="EventControl"><Enumeration Name="EventNotification"><pIsLocked>L</pIsLocked></Enumeration></Group><Group Comment="EventControl"><Integer Name="EventNotification"><pIsLocked>M</pIsLocked></Integer></Group></R>' \
  > "$corpus/event_lock/two-groups"
printf '<R><Group Comment="EventControl"><Enumeration Name="EventNotification"/></Group><Group><Group Comment="EventControl"/></Group></R>' \
  > "$corpus/event_lock/no-lock"
printf '<R><Group Comment="EventControl"><Enumeration Name="EventNotification"><pIsLocked>L' > "$corpus/event_lock/cut-short"

# Project files: two cameras, a malformed section, separators only, a NUL
# and bytes that are not UTF-8.
mkdir -p "$corpus/project_sections"
dev=$'\r\n7d93cf56-39fb-424b-94d0-1d10f6057f2f\r\n'
feat=$'\r\n34be7aa9-f6a1-4a50-9edf-8205286ad0c9\r\n'
printf '%s' "${dev}VKGM0001${feat}ExposureTime=1000${dev}VKGC0002${feat}Gain=2" > "$corpus/project_sections/two"
printf '%s' "${dev}VKGM0001${feat}A=1${dev}VKGC0002${feat}B=2${feat}C=3" > "$corpus/project_sections/three-parts"
printf '%s' "${dev}${dev}${feat}" > "$corpus/project_sections/separators"
printf '%s\0%s' "${dev}VKGM0001${feat}A=1" "${dev}X${feat}Y" > "$corpus/project_sections/nul"
printf '%s\xe9\xff' "${dev}VKGM0001${feat}Name=Caf" > "$corpus/project_sections/latin1"
# Files cut short: inside the last feature line, inside a separator, right
# after one; text before the first section.
nl=$'\n'
printf '%s' "${dev}VKGM0001${feat}ExposureTime=1000${nl}${dev}VKGC0002${feat}Height=4" > "$corpus/project_sections/cut-line"
printf '%s' "${dev}VKGM0001${feat}ExposureTime=1000${nl}${dev:0:20}" > "$corpus/project_sections/cut-separator"
printf '%s' "${dev}VKGM0001${feat}ExposureTime=1000${nl}${dev}" > "$corpus/project_sections/cut-after-separator"
printf '%s' "notes${dev}VKGM0001${feat}ExposureTime=1000${nl}" > "$corpus/project_sections/text-before"

# LUT text files: a written table, LF line ends, no end after the last value,
# a blank line at the end, a byte-order mark and numbers of every kind.
mkdir -p "$corpus/lut_import"
printf '0\r\n0\r\n1\r\n4\r\n2\r\n8\r\n3\r\n12\r\n' > "$corpus/lut_import/written"
printf '3\n4095\n1\n7\n1\n9' > "$corpus/lut_import/lf"
printf '0\r\n5\r\n\r\n' > "$corpus/lut_import/blank-end"
printf '\xef\xbb\xbf0\r\n5\r\n' > "$corpus/lut_import/bom"
printf '+5\r\n0x10\r\n 7\r\n-1\r\n123456789012345678901\r\n' > "$corpus/lut_import/numbers"

# Frames: a header (format, width, height, rotation, mode, flags, region,
# location, X range, claimed length) and the frame's bytes: a small grey,
# colour and Bayer frame, turned, with a region, and one of an unknown format.
mkdir -p "$corpus/histogram"
frame() { for i in $(seq 1 "$1"); do printf "\\x$(printf %02x $(( (i * 37 + i / 5) & 255 )))"; done; }
header() { printf "$1"; }
{ header '\x00\x08\x00\x04\x00\x00\x00\x00\x01\x00\x00\x00\x00\x07\x00\x03\x00\x01\x00\x01\x00\x00\x00\x00\x00\xff\x00\x00\x00\x00\x01\x00\x00'; frame 32; } > "$corpus/histogram/mono8"
{ header '\x04\x04\x00\x04\x00\x5a\x00\x01\x00\x01\x00\x01\x00\x02\x00\x02\x00\x01\x00\x02\x00\x00\x00\x00\x00\xff\x00\x00\x00\x00\x01\x00\x00'; frame 48; } > "$corpus/histogram/rgb8-turned-profile"
{ header '\x09\x08\x00\x08\x00\xb4\x00\x02\x10\x00\x00\x00\x00\x07\x00\x07\x00\x03\x00\x03\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x01\x00\x00'; frame 64; } > "$corpus/histogram/bayer-column"
{ header '\x03\x04\x00\x04\x00\x0e\x01\x00\x08\x00\x00\x00\x00\x03\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x0f\x00\x00\x00\x01\x00\x00'; frame 32; } > "$corpus/histogram/mono16-odd-rotation"
{ header '\xfe\x16\x00\x20\x02\x04\x00\x04\x00\x00\x00\x00\x01'; frame 64; } > "$corpus/histogram/unknown"

# Dead-pixel files: the first three bytes choose the table's size, the
# limits and the byte order; then an exported file, CR LF lines, signs,
# values past 16 bits, duplicates, fields and junk.
mkdir -p "$corpus/dpc_csv"
printf '\x03\x1b\x00H,Y,\n10,20,\n300,400,\n' > "$corpus/dpc_csv/exported"
printf '\x01\x1b\x01H,Y,\r\n5,6,\r\nabc,7\r\n\r\n' > "$corpus/dpc_csv/crlf"
printf '\x08\x2d\x00-1,5,\n70000,5,\n4464,5,\n+3,4,\n0007,8,x,y\n7,8,\n 9 , 10 ,\n' > "$corpus/dpc_csv/values"
printf '\x00\x3f\x01\xc3\xa9,1,\n\x00,\x00\n1,1,\n2,2,\n3,3,\n' > "$corpus/dpc_csv/junk-surplus"
# Files that give no entry: random bytes, an empty file, the header only.
{ printf '\x10\x1b\x00'; LC_ALL=C awk 'BEGIN { srand(100); for (i = 0; i < 600; i++) printf "%c", int(rand() * 255) + 1 }'; } \
  > "$corpus/dpc_csv/random-bytes"
printf '\x10\x1b\x00' > "$corpus/dpc_csv/empty"
printf '\x10\x1b\x00H,Y,\n' > "$corpus/dpc_csv/header-only"

status=0
for target in $targets; do
  # A camera model is some 50 kB.
  max_len=8192
  [ "$target" = feature_tree ] && max_len=65536
  [ "$target" = event_lock ] && max_len=65536
  echo "== fuzz_$target for ${seconds}s"
  (cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    "./fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 "$corpus/$target") || status=1
done
exit $status
