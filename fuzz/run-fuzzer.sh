#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (address and undefined-behaviour
# sanitizers) into ./build-fuzz and runs one of them on its seed corpus.
#   fuzz/run-fuzzer.sh <date|gedcom|import|picture> [seconds] [extra libFuzzer options...]
# New inputs go to build-fuzz/corpus/<name>, findings to build-fuzz/findings/<name>/;
# a finding that is fixed belongs in fuzz/corpus/<name> as a seed.
set -euo pipefail
name=${1:?usage: fuzz/run-fuzzer.sh <date|gedcom|import|picture> [seconds]}
seconds=${2:-600}
shift $(( $# < 2 ? $# : 2 ))
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build-fuzz --target "fuzz_$name"
mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
export QT_QPA_PLATFORM=offscreen
exec "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" "$@" \
  "build-fuzz/corpus/$name" "fuzz/corpus/$name"
