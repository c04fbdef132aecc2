#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then fuzzes one of them:
#
#   tools/fuzz.sh <setboard|protocol|console|uci> [seconds] [more libFuzzer flags]
#   FUZZ_THREADS=2 tools/fuzz.sh uci 600    # every UCI run searches on two threads
#
# The run starts from a copy of tests/fuzz/corpus/<target> kept in
# build-fuzz/corpus-<target>, so it grows from run to run without touching
# the committed corpus. Crashing inputs land in build-fuzz/artifacts-<target>/.
# To keep a new input, minimise it (-minimize_crash=1 or -merge=1) and copy
# it into tests/fuzz/corpus/<target>/: CTest replays it from then on.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: tools/fuzz.sh <setboard|protocol|console|uci> [seconds] [libFuzzer flags]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
case "$target" in
  setboard|protocol|console|uci) ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

# 1. clang and its libFuzzer runtime, installed only when missing.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/probe.cpp"
if ! command -v clang++ >/dev/null 2>&1; then
  apt-get install -y clang
fi
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  major=$(clang++ -dumpversion | cut -d. -f1)
  apt-get install -y "libclang-rt-${major}-dev"
fi

# 2. The build: the engine instrumented for coverage and both sanitizers,
# each target linked with libFuzzer.
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ_WITH_LIBFUZZER=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  >/dev/null
cmake --build "$build" --target "fuzz_$target" -j "$(nproc 2>/dev/null || echo 2)"

# 3. The run, on a working copy of the corpus.
corpus="$build/corpus-$target"
artifacts="$build/artifacts-$target"
mkdir -p "$corpus" "$artifacts"
cp -n "$root/tests/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
exec "$build/tests/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus"
