// Counting the leaves of the legal-move tree with the engine's own parts:
// the pseudo-legal generator and, after each move, the king-safety test a
// search node makes on entry. The engine promotes to a queen only.
#pragma once

#include <cstdint>

#include "state/records.h"

namespace engine {

// Leaves at `depth` (>= 1) below the position; `side` is the side to move,
// `kings` where the kings stand. Uses a move stack of its own; the board is
// restored on return.
std::uint64_t perft(char* board, move lastMove, char side, int depth, kingSquares kings);

// As perft, calling `visit(move, leaves, context)` for each legal root move.
using perftVisit = void (*)(const move& rootMove, std::uint64_t leaves, void* context);
std::uint64_t perftDivide(char* board, move lastMove, char side, int depth, kingSquares kings, perftVisit visit,
                          void* context);

}  // namespace engine
