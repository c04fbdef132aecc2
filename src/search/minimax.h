// The principal search: depth-limited alpha-beta in explicit minimax form.
// Every value is from the engine's point of view; nodes where the engine is
// to move maximise, the others minimise, and the window is engine-relative.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/search_clock.h"
#include "search/search_hooks.h"
#include "search/search_state.h"

namespace engine {

struct evalData;
struct positionHistory;

// What stays the same for every node of one search.
struct searchContext {
  searchState* state;         // the search object: interrupt flag and random stream
  moveStack* stack;           // &state->stack: the line, the node count
  transpositionTable* table;  // state->table
  char* board;                // made and unmade move by move, given back unchanged
  char engineSide;            // the side the values are taken for
  evalData* data;             // the board's summary, kept up to date with it
  std::int64_t deadline;      // getTime() milliseconds; the hooks may move it
  std::int64_t nodeLimit;     // NO_NODE_LIMIT or the node count that ends the search
  const searchHooks* hooks;   // null: the search neither reports nor polls
  const int* rootMoves;       // compactMoves the root may play; null for all
  int rootMoveCount;
  int selDepth;               // deepest ply reached; the driver resets it per iteration
  searchClock clock;          // the node clock, see search_clock.h
  std::int64_t lastPollTick;  // clock reading of the last look at the input
  searchTeam* team;           // helpers searching beside this search, or null
  // In a team: the depth of the deepest iteration any of its searches has
  // finished (null alone), the depth of the iteration under way, and 1 once
  // the first has reached the second, which ends the iteration.
  const std::atomic<int>* teamDepth = nullptr;
  int iterationDepth = 0;
  int overtaken = 0;
  // In a team: the positions its threads are searching, by which a node
  // puts off a move another thread is on (null alone: the order is the
  // single thread's).
  busyMarks* marks = nullptr;
  // 1 once the front end's hook has ended the search (a stop, a quit).
  int stoppedByInput = 0;
};

// Nodes searched so far: this search's, and its helpers' as last told.
std::int64_t nodesSoFar(const searchContext& ctx);

// 1 when the root may play `candidate`: `rootMoves` is null (every move)
// or lists its compactMove.
int rootMoveAllowed(const int* rootMoves, int rootMoveCount, const move& candidate);

// A context for a search by `state` of `board` for `engineSide` until `deadline`.
searchContext makeSearchContext(searchState* state, char* board, char engineSide, evalData* data, std::int64_t deadline,
                                const searchHooks* hooks);

// Searches the node reached by `lastMove` in `ctx`: writes its value to
// *score, ILLEGALVAL when the position reached is illegal, NOVAL when the
// search was cut short. Below the root the node makes `lastMove` on entry
// and takes it back before returning; `hashKey` is the parent's key there
// and the position's own key at the root. `bestMove` is written at the root
// only. *line gets the node's lines; its value line must come in empty.
void miniMax(searchContext* ctx, move lastMove, move* moveTop, int* sortTop, int turn, int ply, int depth, int alpha,
             int beta, move* bestMove, int* score, std::uint64_t hashKey, positionHistory* history, int extensionBudget,
             nodeLines* line);

}  // namespace engine
