// The search driver: iterative deepening with aspiration windows, the report
// of every iteration to the front end, and the move the engine plays.
#pragma once

#include "search/search_hooks.h"
#include "state/records.h"

namespace engine {

struct positionHistory;

// Milliseconds allowed for one search: 5000 at start-up, written by the
// protocol's time commands, read by buildTree.
extern int MAXTIME;

// Deepest iteration the driver runs, whatever depth limit it is given.
inline constexpr int MAX_ITERATION_DEPTH = 64;

// The result that is no move at all; never played.
move noMove();
int isNoMove(const move& record);

// Searches the position for `engineSide`, which must be the side to move,
// within `limits`, and returns the best move of the last reported
// iteration; *score gets the value of the last iteration run (NOVAL when it
// was cut short). Returns noMove() when the side to move has no legal move
// (none among the root moves allowed, when they are limited) or the side
// not to move is in check, without touching the board. After the search
// PVline holds the line of the last completed iteration.
move searchPosition(char* board, move lastMove, char engineSide, const searchLimits& limits, int* score,
                    positionHistory* history, const searchHooks* hooks);

// The same within MAXTIME milliseconds, or without a time limit when
// `analyzing` is nonzero.
move buildTree(char* board, move lastMove, int maxDepth, char engineSide, int* score, positionHistory* history,
               const searchHooks* hooks, int analyzing);

}  // namespace engine
