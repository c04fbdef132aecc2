#!/usr/bin/env bash
# Speed figures of the release build: perft 6 from the start position in
# leaves per second, and the search bench (nodes, signature, nodes per second).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

start=$(date +%s%N)
leaves=$("$build/perft" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 6 | tail -n 1)
end=$(date +%s%N)
ms=$(( (end - start) / 1000000 ))
echo "perft 6: $leaves leaves in $ms ms, $(( leaves * 1000 / (ms > 0 ? ms : 1) )) leaves/s"

"$build/bench" 6
