// The search driver: iterative deepening with aspiration windows, the report
// of every iteration to the front end, and the move the engine plays.
#pragma once

#include <cstdint>
#include <memory>

#include "search/search_hooks.h"
#include "search/search_state.h"
#include "state/records.h"

namespace engine {

struct positionHistory;

// Deepest iteration the driver runs, whatever depth limit it is given.
inline constexpr int MAX_ITERATION_DEPTH = 64;

// The result that is no move at all; never played.
move noMove();
int isNoMove(const move& record);

// Searches the position for `engineSide`, which must be the side to move,
// within `limits`, with the search object `state`, and returns the best move of the last reported
// iteration; *score gets the value of the last iteration run (NOVAL when it
// was cut short). Returns noMove() when the side to move has no legal move
// (none among the root moves allowed, when they are limited) or the side
// not to move is in check, without touching the board. After the search the
// stack's PVline holds the line of the last completed iteration, which the
// next search with the same object orders first; stack.nodes holds the
// search's node count.
move searchPosition(searchState* state, char* board, move lastMove, char engineSide, const searchLimits& limits,
                    int* score, positionHistory* history, const searchHooks* hooks);

// The same to `maxDepth` within `timeBudget` milliseconds (NO_TIME_LIMIT
// for none), with every root move.
move buildTree(searchState* state, char* board, move lastMove, int maxDepth, char engineSide, int* score,
               positionHistory* history, const searchHooks* hooks, std::int64_t timeBudget);

}  // namespace engine
