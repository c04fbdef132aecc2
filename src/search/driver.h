// The search driver: iterative deepening with aspiration windows, the
// thinking lines, and the move the engine plays.
#pragma once

#include "frontend/input_queue.h"
#include "hash/history.h"
#include "state/records.h"

namespace engine {

// Milliseconds allowed for one search: 5000 at start-up, written by the
// protocol's time commands, read by buildTree.
extern int MAXTIME;

// Deepest iteration the driver runs, whatever depth limit it is given.
inline constexpr int MAX_ITERATION_DEPTH = 64;

// The result that is no move at all; never played.
move noMove();
int isNoMove(const move& record);

// Searches the position for `engineSide`, which must be the side to move,
// and returns the best move of the last reported iteration; *score gets the
// value of the last iteration run (NOVAL when it was cut short). Returns
// noMove() when the side to move has no legal move or the side not to move
// is in check, without touching the board. `pendingInput` null: the search
// never reads the input. `analyzing` nonzero: no time limit.
move buildTree(char* board, move lastMove, int maxDepth, char engineSide, int* score, positionHistory* history,
               inputText* pendingInput, int analyzing);

}  // namespace engine
