// Static evaluation from the engine's point of view, and the king-capture
// test of bare endings.
#pragma once

#include "state/material.h"
#include "state/records.h"

namespace engine {

// ILLEGALVAL when a piece of `side` (the colour to move) attacks the
// enemy king, else another value.
int analyzeBoardControl(const char* board, char side);

// Material plus placement, castling-rights bonus, ending rules; 0 for the
// fifty-move and bare-ending draws, ILLEGALVAL for an illegal position.
// `turn` is +1 when the engine is to move. With `data` null the sums come
// from the board, and a board without both kings is ILLEGALVAL.
int evaluate(const char* board, char engineSide, move lastMove, int turn, const evalData* data);

}  // namespace engine
