#!/usr/bin/env bash
# Installs what is missing, builds Tarvo (Release) and starts it with the
# virtual cameras. Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tarvo-ccache}"
# Paths relative to the checkout, and precompiled headers cacheable, so that
# another clone of the tree (as CI makes) reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)"

program=build/bin/Tarvo
if [ ! -x "$program" ]; then
  echo "The libraries are built, but the program Tarvo is not built yet: nothing to start." >&2
  exit 1
fi

# Settings go below a folder the user can write unless TARVO_DATA_ROOT says otherwise.
if [ -z "${TARVO_DATA_ROOT:-}" ] && [ ! -w /opt ]; then
  export TARVO_DATA_ROOT="$HOME/.local/share/tarvo"
fi
# The virtual cameras of the stand-in SDK.
export VESK_SIM_CONFIG="${VESK_SIM_CONFIG:-$PWD/platform/camerasdk/devices/default.ini}"
# The stand-in's GenTL producer in the product's producer folder, under a
# name that loads by default, with the files it names made absolute.
sim="$PWD/build/bin/vesksim"
producers="${TARVO_DATA_ROOT:-/opt}/Tarvo/lib/64"
if mkdir -p "$producers" 2>/dev/null; then
  sed -E "s#^(XML|Dictionary)=([^/])#\1=$sim/\2#" "$sim/VeskSimGenTL.cti" > "$producers/VeskFG_SimCXP.cti"
else
  echo "The producer folder $producers cannot be made: GenTL devices are not listed." >&2
fi

# The free-address test of the modify-IP dialog finds the stand-in's ping
# first: it answers for the virtual cameras' addresses and sends nothing.
export PATH="$sim/bin:$PATH"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "$@"
fi
exec "$program" "$@"
