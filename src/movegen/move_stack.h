// The move stack every ply of a search writes its moves to, with what the
// generators share with the search beside it: the principal variation of the
// last completed iteration, whose moves are ordered early, and the node count,
// which takes in every king-safety probe. Also move selection and lines.
#pragma once

#include <cstdint>

#include "state/records.h"

namespace engine {

inline constexpr int MOVE_STACK_SIZE = 5120;
inline constexpr int MAX_LINE = 64;

// A principal variation: moveCount moves from the position where it starts.
// As the search builds it (the order line below), a node's line keeps what
// a child searched before the best one left there whenever the best child
// adds nothing of its own, so its tail may belong to another position; the
// next search orders its moves by it as it stands. The lines shown are
// rebuilt from valueLines and checked.
struct searchLine {
  int moveCount;
  move moves[MAX_LINE];
};
static_assert(sizeof(searchLine) == sizeof(int) + MAX_LINE * sizeof(move), "a line is a count and room for 64 moves");

// The line a node's value comes from, as compactMoves (the search promotes
// to a queen only, so the squares tell the move). Emptied before every
// child is searched, so it holds nothing but the moves below the best child.
struct valueLine {
  int moveCount;
  int moves[MAX_LINE];
};

// What a node builds for its parent: both lines.
struct nodeLines {
  searchLine order;  // the line the next search orders its moves by
  valueLine value;   // the line of the node's value
};

// One search's stack. It is large: give it a home on the heap, not on a
// thread's stack. Nothing in it needs setting up but the line, which starts
// empty; the search carries the line over from one search to the next.
struct moveStack {
  move movelist[MOVE_STACK_SIZE];    // generated moves of every ply; the root's moveTop is movelist
  int sortvallist[MOVE_STACK_SIZE];  // their ordering values; NOVAL once selected
  searchLine PVline{};               // line of the last completed iteration (the driver writes it)
  int PVlinecompact[MAX_LINE]{};     // the same moves as compactMoves
  std::int64_t nodes = 0;            // moves made and king-safety probes since the search began
};

// A node that generates needs this many slots above its moveTop; one with
// less room left does not generate.
inline constexpr int MOVE_STACK_HEADROOM = 256;
inline int hasMoveStackRoom(const moveStack* stack, const move* moveTop) {
  return moveTop - stack->movelist + MOVE_STACK_HEADROOM <= MOVE_STACK_SIZE;
}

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

// A line of `first` followed by the moves of `rest`, cut at MAX_LINE moves.
void prependLine(searchLine* line, move first, const searchLine* rest);
void prependLine(valueLine* line, move first, const valueLine* rest);

}  // namespace engine
