// The initial position. Positions from FEN text are read by setUpPosition
// (session/setup_position.h); boards and moves are written as text by the
// front ends (session/text.h).
#pragma once

#include "state/records.h"

namespace engine {

// The initial position and its dummy lastMove (a black king move e8-e8).
void initialize(char* board, move* lastMove);

}  // namespace engine
