// Checking, cutting and carrying on the lines the engine shows.
#include "search/shown_line.h"

#include <cstdint>
#include <cstring>

#include "hash/history.h"
#include "hash/transposition.h"
#include "hash/zobrist.h"
#include "movegen/generate.h"
#include "rules/game_end.h"
#include "rules/legality.h"
#include "state/make_move.h"

namespace engine {

namespace {

// A line played out on a board of its own, with the positions met so far.
struct lineGame {
  char board[64];
  move lastMove;
  char toMove;
  std::uint64_t key;
  positionHistory seen;  // the game's positions, then the line's

  explicit lineGame(const lineRoot& root) : lastMove(root.lastMove), toMove(root.side) {
    std::memcpy(board, root.board, sizeof board);
    key = generateHashKey(board, lastMove, toMove);
    clearStack(&seen);
    if (root.history) {
      // The game's positions only: a search's would sit above them.
      seen = *root.history;
      seen.top = seen.base;
      seen.refused = 0;
    }
    // The position searched counts as met, whether or not the game recorded it.
    if (seen.base == HISTORY_FIRST || seen.key[seen.base - 1] != key) addPosition(&seen, key, 0);
  }

  // How often the position after `next` has been met before.
  int metBefore(const move& next) const { return findPosition(&seen, modifyHashKey(key, next)); }

  // Plays a legal move and tells how the game stands after it. The game's
  // record leaves out positions with an en passant capture open, and so do we.
  int play(const move& next) {
    key = modifyHashKey(key, next);
    executeMove(board, next);
    lastMove = next;
    toMove = toMove == 'W' ? 'B' : 'W';
    const int repeats = findPosition(&seen, key) + 1;
    if (stackReset(next)) clearStack(&seen);
    if (!isEnPassantAvailable(board, next.fromFile, next.fromRank, next.toFile, next.toRank))
      addPosition(&seen, key, 0);
    const int mate = isMate(board, next);
    if (mate == WHITE_IS_MATED || mate == BLACK_IS_MATED) return LINE_MATES;
    if (mate == STALEMATE || next.fiftyMoveCount > 99 || repeats >= 3 || deadMaterial(board)) return LINE_DRAWS;
    return LINE_GOES_ON;
  }
};

// The mate for the root's side (positive) or against it after `plies`.
int mateValue(int rootSideMates, int plies) {
  const int value = MATEVAL - 1000 * plies;
  return rootSideMates ? value : -value;
}

// Adds `next` to the line when it may be shown; returns the game's state
// after it, or -1 when it was not added.
int addMove(lineGame* game, const lineRoot& root, const move& next, int* value, searchLine* shown) {
  if (shown->moveCount >= MAX_LINE) return -1;
  const char mover = game->toMove;
  lineGame after = *game;
  const int end = after.play(next);
  if (end == LINE_MATES) {
    const int rootSideMates = mover == root.side;
    if (rootSideMates ? *value < HASHMATEVAL : *value > -HASHMATEVAL) return -1;
    *value = mateValue(rootSideMates, shown->moveCount + 1);
  }
  *game = after;
  shown->moves[shown->moveCount++] = next;
  return end;
}

// The table's move in the position the line has reached, when it keeps one
// and the rules allow it there.
int tableNext(lineGame* game, const transpositionTable* table, move* next) {
  const int compact = table ? tableMove(*table, game->key) : NOVAL;
  if (compact == NOVAL || !compactOnBoard(compact)) return 0;
  *next = makeMoveFromCompact(compact, game->lastMove, game->board);
  return isLegal(*next, game->board, game->lastMove);
}

// Carries the line on along the table's moves, into positions not met yet.
int carryOn(lineGame* game, const lineRoot& root, int* value, searchLine* shown) {
  if (!root.table || findPosition(&game->seen, game->key) > 1) return LINE_GOES_ON;
  for (;;) {
    move next;
    if (!tableNext(game, root.table, &next) || game->metBefore(next)) return LINE_GOES_ON;
    const int end = addMove(game, root, next, value, shown);
    if (end != LINE_GOES_ON) return end < 0 ? LINE_GOES_ON : end;
  }
}

}  // namespace

int showLine(const lineRoot& root, const int* found, int foundCount, int* value, searchLine* shown) {
  shown->moveCount = 0;
  lineGame game(root);
  for (int i = 0; i < foundCount; ++i) {
    if (!compactOnBoard(found[i])) return LINE_GOES_ON;
    const move next = makeMoveFromCompact(found[i], game.lastMove, game.board);
    if (!isLegal(next, game.board, game.lastMove)) return LINE_GOES_ON;
    const int end = addMove(&game, root, next, value, shown);
    if (end < 0) return LINE_GOES_ON;
    if (end != LINE_GOES_ON) return end;
  }
  return carryOn(&game, root, value, shown);
}

int showLine(const lineRoot& root, const searchLine& found, int* value, searchLine* shown) {
  int compacts[MAX_LINE];
  const int count = found.moveCount < MAX_LINE ? found.moveCount : MAX_LINE;
  for (int i = 0; i < count; ++i) {
    const move& m = found.moves[i];
    compacts[i] = compactOf(m);
  }
  return showLine(root, compacts, count, value, shown);
}

void addReply(const lineRoot& root, searchLine* line, int* value) {
  if (line->moveCount != 1) return;
  lineGame game(root);
  if (game.play(line->moves[0]) != LINE_GOES_ON) return;
  move next;
  if (!tableNext(&game, root.table, &next)) {
    move replies[MOVE_STACK_HEADROOM];
    int values[MOVE_STACK_HEADROOM];
    const int n = legalMoves(game.board, game.lastMove, game.toMove, findKings(game.board), replies, values);
    int best = -1;
    for (int i = 0; i < n; ++i) {
      if (best < 0 || values[i] > values[best]) best = i;
    }
    if (best < 0) return;
    next = replies[best];
  }
  line->moves[line->moveCount++] = next;
  // A search too shallow to see past its move may not know the reply ends
  // the game; the rules do.
  const int end = game.play(next);
  if (end == LINE_MATES) *value = mateValue(0, 2);
  if (end == LINE_DRAWS) *value = 0;
}

}  // namespace engine
