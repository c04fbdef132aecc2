// The search's shared memory and its small rules: the move stack every ply
// writes its moves to, the principal-variation records, the interrupt flag,
// move selection, the new-best and cut-off rules, and the mate value.
#pragma once

#include "state/records.h"

namespace engine {

inline constexpr int MOVE_STACK_SIZE = 5120;
inline constexpr int MAX_LINE = 64;

// A principal variation: moveCount moves from the position where it starts.
struct searchLine {
  int moveCount;
  move moves[MAX_LINE];
};
static_assert(sizeof(searchLine) == sizeof(int) + MAX_LINE * sizeof(move), "a line is a count and room for 64 moves");

extern move movelist[MOVE_STACK_SIZE];    // generated moves of every ply of the current search
extern int sortvallist[MOVE_STACK_SIZE];  // their ordering values; NOVAL once selected
extern move* const moveptr;               // &movelist[0], the root's moveTop
extern int* const sortvalptr;             // &sortvallist[0], the root's sortTop
extern searchLine PVline;                 // line of the last completed iteration (driver writes)
extern int PVlinecompact[MAX_LINE];       // the same moves as compactMoves
extern int GLOBAL_interrupt;              // set by the search on a stopping command; driver clears

// The move with the highest ordering value not yet taken (lower index on
// ties); its value becomes NOVAL. Called at most n times on the same n moves.
move selectionSort(move* moves, int* values, int n);

// The move loops take their moves in selectionSort's order through a faster
// form. prepareOrdering packs each value with its index (value * 1024 +
// 1023 - index), so that the move selectionSort would take is the plain
// maximum; it leaves the values as they are when the list is too long or a
// value out of range, and nextInOrder then scans as selectionSort does.
// Packed keys are distinct: the packing notes the three largest, which give
// the first two moves, and after two moves, which is where most cut-offs
// have happened, the rest are sorted once instead of scanned for each move.
// nextInOrder also names the index the following call will take, -1 when
// none is left, so that the caller can fetch ahead what that move will need.
struct moveOrder {
  int packed = 0;              // the values hold packed keys
  int taken = 0;               // moves taken so far
  int sorted = 0;              // the keys not taken stand sorted, best first, at the front
  int best[3] = {-1, -1, -1};  // the three largest packed keys, largest first; -1 where the list is shorter
};
moveOrder prepareOrdering(int* values, int n);
move nextInOrder(move* moves, int* values, int n, moveOrder* order, int* following);

// Takes `value` as the new best (1) or not (0) by the rule of the side to move.
int isNewBest(int turn, int value, int* best);

// After a new best: 1 for a strict cut-off, else narrows the window. `bound` may be null.
int checkPruning(int turn, const int* value, int* alpha, int* beta, int* bound);

// Value of a position without legal moves at `ply`, from the engine's view.
int determineMateVal(const char* board, move lastMove, char engineSide, int turn, int ply);

// A line of `first` followed by the moves of `rest`, cut at MAX_LINE moves.
void prependLine(searchLine* line, move first, const searchLine* rest);

}  // namespace engine
