#!/usr/bin/env bash
# Runs the tests labelled "tsan" of a ThreadSanitizer build many times over,
# several copies side by side, to shake out races and orderings a single
# pass does not meet. CI runs the single pass (./test.sh --tsan); this is for
# a developer who changed something threaded.
#
#   scripts/tsan-stress.sh [--rounds N] [--copies N] [--lanes N]
#                          [--max-minutes M] [--timeout-factor F] [build-dir]
#
# Defaults: 20 rounds of 8 copies over build-tsan/ (build it first with
# ./test.sh --tsan, or cmake -DTARVO_TSAN=ON as test.sh does). Every round
# starts all copies at once and waits for them; a copy runs the whole list
# one test after another, each copy starting at a different place in the
# list so that different tests meet each time. With --lanes N (default 1)
# each copy runs its list in N lanes side by side, each lane taking the
# copy's next test when it is done with one: every test still runs once per
# copy and round, with copies x lanes tests at a time, and a round takes
# about 1/N of the time on a machine with the cores for it.
#
# The copies run the test programs directly rather than through ctest,
# because ctest would give all eight the same data root
# (TARVO_DATA_ROOT=<build>/test-data/<test>). Each lane of each copy gets a
# data root, temporary folder and XDG folders of its own, and an X server of
# its own (Xvfb choosing a free display itself, kept for the whole run): the
# tests locked on "x11_desktop" only need the desktop to themselves, which a
# private server gives them, so they run inside the copies like the rest.
# Tests holding any other resource lock (a fixed network port, for one) can
# not be shared by copies on one machine at all; they run once per round,
# alone, after the copies.
#
# Each test gets the time limit ctest gives it times --timeout-factor
# (default 3: eight checked copies side by side run each several times
# slower than one, and the run is after races, not time limits), so a round
# is bounded; with --max-minutes no round starts after that many minutes. A
# failing round prints the output of every test that failed in it and the
# script exits 1. Nothing is left behind in the temporary folder: the logs of
# a round go once it passed, the rest when the script ends.
set -euo pipefail

rounds=20
copies=8
lanes=1
max_minutes=0
timeout_factor=3
build=
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --copies) copies=$2; shift 2 ;;
    --max-minutes) max_minutes=$2; shift 2 ;;
    --timeout-factor) timeout_factor=$2; shift 2 ;;
    --lanes) lanes=$2; shift 2 ;;
    -h|--help) sed -n '2,37p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${build:-$here/build-tsan}" && pwd)

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$here/scripts/tsan.supp"

for tool in jq Xvfb timeout flock; do
  command -v "$tool" >/dev/null || { echo "tsan-stress: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-tsan-stress.XXXXXX")
xservers=()
cleanup() {
  for pid in "${xservers[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # A test killed with the script may still be writing its data root.
  rm -rf "$work" 2>/dev/null || { sleep 3; rm -rf "$work"; }
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One line per test: name, timeout, working directory, resource locks,
# environment (K=V joined by \x1f), command (joined by \x1f), the fields
# apart by \x1e (a tab would be whitespace to read, and empty fields would
# collapse).
(cd "$build" && ctest -L tsan --show-only=json-v1) | jq -r '
  .tests[] | (.properties // []) as $p
  | def prop($n): ([$p[] | select(.name == $n) | .value] | first);
  [ .name,
    ((prop("TIMEOUT") // 300) | tostring),
    (prop("WORKING_DIRECTORY") // "."),
    ((prop("RESOURCE_LOCK") // []) | join(",")),
    ((prop("ENVIRONMENT") // []) | join("\u001f")),
    ((.command // []) | join("\u001f")) ] | join("\u001e")' >"$work/tests.tsv"

shared=() # indexes of tests the copies run
alone=()  # indexes of tests run once per round
names=(); limits=(); dirs=(); envs=(); commands=()
while IFS=$'\x1e' read -r name limit dir locks env command; do
  if [ -z "$command" ]; then
    echo "tsan-stress: $name is not built in $build" >&2
    exit 2
  fi
  names+=("$name"); limits+=("$limit"); dirs+=("$dir"); envs+=("$env"); commands+=("$command")
  other_lock=0
  IFS=, read -ra lock_list <<<"$locks"
  for lock in "${lock_list[@]}"; do
    [ "$lock" = x11_desktop ] || other_lock=1
  done
  if [ "$other_lock" = 1 ]; then alone+=($((${#names[@]} - 1))); else shared+=($((${#names[@]} - 1))); fi
done <"$work/tests.tsv"
if [ ${#names[@]} -eq 0 ]; then
  echo "tsan-stress: no tests labelled tsan in $build" >&2
  exit 2
fi

# An X server per lane of each copy; -displayfd lets each pick a free
# display without racing the others (or anybody else's xvfb-run) for the
# number.
slots=$((copies * lanes))
displays=()
for ((c = 0; c < slots; c++)); do
  fifo="$work/display-$c"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >"$work/xvfb-$c.log" 2>&1 &
  xservers+=($!)
  read -r number <"$fifo"
  displays+=(":$number")
done

# Runs test index $1 in slot $2 (a lane of a copy) in round $3; its output
# goes to $4.
run_test() {
  local i=$1 copy=$2 log=$4 root="$work/slot-$2"
  local -a env_list cmd_list
  IFS=$'\x1f' read -ra env_list <<<"${envs[$i]}"
  IFS=$'\x1f' read -ra cmd_list <<<"${commands[$i]}"
  mkdir -p "$root/data/${names[$i]}" "$root/tmp" "$root/config" "$root/cache" "$root/share" "$root/run"
  chmod 700 "$root/run"
  (
    cd "${dirs[$i]}"
    for kv in "${env_list[@]}"; do export "${kv?}"; done
    export TARVO_DATA_ROOT="$root/data/${names[$i]}" TMPDIR="$root/tmp" DISPLAY="${displays[$copy]}"
    export XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" XDG_DATA_HOME="$root/share"
    export XDG_RUNTIME_DIR="$root/run"
    exec timeout --kill-after=10 "$((limits[i] * timeout_factor))" "${cmd_list[@]}"
  ) >"$log" 2>&1
}

# One lane of a copy's pass over the shared tests: the copy's list starts
# at its own offset, and each of its lanes takes the next test not yet taken
# (a counter under a lock). The names of the failed tests go to the lane's
# list.
run_lane() {
  local copy=$1 lane=$2 round=$3 n=${#shared[@]} k i log
  local dir="$work/round-$round/copy-$copy" next="$work/round-$round/next-$copy"
  local failed="$dir/failed-$lane"
  mkdir -p "$dir"
  : >"$failed"
  while :; do
    k=$(flock "$next.lock" bash -c 'k=$(cat "$1" 2>/dev/null || echo 0); echo $((k + 1)) >"$1"; echo "$k"' _ "$next")
    [ "$k" -lt "$n" ] || break
    i=${shared[$(((k + copy * n / copies) % n))]}
    log="$dir/${names[$i]}.log"
    if ! run_test "$i" "$((copy * lanes + lane))" "$round" "$log"; then
      echo "$log" >>"$failed"
    fi
  done
}

echo "tsan-stress: ${#shared[@]} tests in $copies copies side by side ($lanes lanes each), ${#alone[@]} alone, $rounds rounds, time limits x$timeout_factor"
started=$(date +%s)
for ((r = 1; r <= rounds; r++)); do
  if [ "$max_minutes" -gt 0 ] && [ $(($(date +%s) - started)) -ge $((max_minutes * 60)) ]; then
    echo "tsan-stress: stopped after $((r - 1)) rounds (--max-minutes $max_minutes)"
    exit 0
  fi
  round_start=$(date +%s)
  pids=()
  mkdir -p "$work/round-$r"
  for ((c = 0; c < copies; c++)); do
    for ((l = 0; l < lanes; l++)); do
      run_lane "$c" "$l" "$r" &
      pids+=($!)
    done
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  dir="$work/round-$r/alone"
  mkdir -p "$dir"
  : >"$dir/failed-0"
  for i in "${alone[@]}"; do
    run_test "$i" 0 "$r" "$dir/${names[$i]}.log" || echo "$dir/${names[$i]}.log" >>"$dir/failed-0"
  done
  failed=$(cat "$work/round-$r"/*/failed-*)
  if [ -n "$failed" ]; then
    echo "tsan-stress: round $r/$rounds FAILED after $(($(date +%s) - round_start)) s"
    for log in $failed; do
      echo "==== $(basename "$(dirname "$log")") $(basename "$log" .log) ===="
      cat "$log"
    done
    exit 1
  fi
  echo "tsan-stress: round $r/$rounds passed in $(($(date +%s) - round_start)) s"
  rm -rf "$work/round-$r"
done
echo "tsan-stress: all $rounds rounds passed"
