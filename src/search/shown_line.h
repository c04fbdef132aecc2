// The lines the engine shows. What the search found is checked move by move
// against the rules before any front end sees it, cut where the game ends,
// and carried on along the table's moves where the search stopped early,
// so that every line shown is a game that could be played from the
// position searched.
#pragma once

#include "movegen/move_stack.h"
#include "state/records.h"

namespace engine {

struct positionHistory;
struct transpositionTable;

// The position a line starts from.
struct lineRoot {
  const char* board;
  move lastMove;
  char side;                        // to move; the values are from its point of view
  const positionHistory* history;   // the game's positions, for the repetition draw; may be null
  const transpositionTable* table;  // where a line is carried on from; may be null
};

// How the game stands after a line's last move.
inline constexpr int LINE_GOES_ON = 0;
inline constexpr int LINE_MATES = 1;  // the side to move is checkmated
inline constexpr int LINE_DRAWS = 2;  // stalemate, fifty moves, a third repetition or no mating material

// Writes to *shown the line to show for `found` (compactMoves from the
// root): its moves while each is legal and the game goes on before it, then
// the table's moves under the same rules while they lead to positions not
// yet met. Returns how the game stands at its end. A line may end in mate
// only when *value is a mate for the side that mates (the line is cut before
// the mating move otherwise); *value then becomes that mate's true distance.
int showLine(const lineRoot& root, const int* found, int foundCount, int* value, searchLine* shown);

// The same for a line of move records.
int showLine(const lineRoot& root, const searchLine& found, int* value, searchLine* shown);

// Adds a reply to a line of one move after which the game goes on: the
// table's move, else the legal reply the move ordering puts first. The
// reply a pondering client needs when the search never looked past the move.
// A reply that ends the game sets *value to what the line then proves (the
// root side mated in one, or a draw), so that the line and its value agree.
void addReply(const lineRoot& root, searchLine* line, int* value);

}  // namespace engine
