// The principal search: depth-limited alpha-beta in explicit minimax form.
// Every value is from the engine's point of view; nodes where the engine is
// to move maximise, the others minimise, and the window is engine-relative.
#pragma once

#include <cstdint>

#include "eval/material.h"
#include "frontend/input_queue.h"
#include "hash/history.h"
#include "search/move_stack.h"

namespace engine {

// Writes the node's value to *score: ILLEGALVAL when the position reached
// is illegal, NOVAL when the search was cut short. Below the root the node
// makes `lastMove` on entry and takes it back before returning; `hashKey` is
// the parent's key there and the position's own key at the root. `bestMove`
// is written at the root only. `deadline` is in getTime() milliseconds.
void miniMax(move lastMove, move* moveTop, int* sortTop, char* board, int turn, int ply, int depth, int alpha,
             int beta, char engineSide, move* bestMove, int* score, std::int64_t deadline, std::uint64_t hashKey,
             positionHistory* history, int extensionBudget, evalData* data, searchLine* line,
             inputText* pendingInput, int analyzing);

}  // namespace engine
