// The bookkeeping after every move of a game, and the end-of-game tests.
#include "session/game_record.h"

#include <cstdint>
#include <cstring>

#include "hash/zobrist.h"
#include "rules/game_end.h"
#include "rules/legality.h"
#include "session/castling_text.h"
#include "session/setup_position.h"
#include "state/make_move.h"
#include "state/position.h"

namespace engine {

namespace {

char other(char side) { return side == 'W' ? 'B' : 'W'; }

// Each test on its own, in the order the front ends announce them.
gameEnd endTests(gameRecord* game, std::uint64_t key) {
  gameEnd end{};
  const int mate = isMate(game->board, game->lastMove);
  end.checkmate = mate == WHITE_IS_MATED || mate == BLACK_IS_MATED;
  end.stalemate = mate == STALEMATE;
  end.insufficientMaterial = insufficientMaterial(game->board);
  // The hundredth half-move itself fires the test.
  end.fiftyMoves = game->lastMove.fiftyMoveCount > 99;
  // playMove records the position before it tests, so the three include the one on the board,
  // unless an en passant capture kept it from being recorded.
  end.repetition = findPosition(&game->positions, key) > 2;
  return end;
}

// Callers set lastMove first, since it is copied here as entry 0. The list is therefore never
// empty, and historyCount is one more than the half-moves played.
void startHistory(gameRecord* game) {
  clearStack(&game->positions);
  game->moves.assign(1, game->lastMove);
}

}  // namespace

int isGameOver(const gameEnd& end) {
  return end.checkmate || end.stalemate || end.insufficientMaterial || end.fiftyMoves || end.repetition;
}

void newGame(gameRecord* game) {
  initialize(game->board, &game->lastMove);
  game->sideToMove = 'W';
  startHistory(game);
}

int setUpGame(gameRecord* game, const char* fen) {
  char board[64];
  move lastMove;
  char side;
  // The FEN is read into locals and copied only once accepted, so a refused one leaves the game
  // under way untouched.
  if (!setUpPosition(fen, board, &lastMove, &side)) return 0;
  std::memcpy(game->board, board, sizeof board);
  game->lastMove = lastMove;
  game->sideToMove = side;
  startHistory(game);
  return 1;
}

int convertInput(const char* text, move lastMove, int skipWord, const char* board, move* candidate) {
  // Nine is the length of "usermove " with its space. The characters are skipped without being
  // compared, and a shorter text ends the loop at its NUL.
  for (int skipped = 0; skipWord && skipped < 9 && *text; ++skipped) ++text;
  // Letters are tried first because "O-O" would fail the square test below.
  if (readCastlingLetters(text, board, lastMove, candidate)) return 1;
  char c[5] = {0, 0, 0, 0, 0};
  // A short text leaves zeros behind, which fail the range tests, so "e2" is refused without a
  // read past its NUL.
  for (int i = 0; i < 5 && text[i] != '\0'; ++i) c[i] = text[i];
  const int onBoard = c[0] >= 'a' && c[0] <= 'h' && c[1] >= '1' && c[1] <= '8' && c[2] >= 'a' && c[2] <= 'h' &&
                      c[3] >= '1' && c[3] <= '8';
  if (!onBoard) {
    *candidate = move{};
    // These may lie outside 0 to 7 ("e9e4" gives fromRank 8), so a candidate that comes back with
    // 0 must not be used to index a board.
    candidate->fromFile = c[0] - 'a';
    candidate->fromRank = c[1] - '1';
    candidate->toFile = c[2] - 'a';
    candidate->toRank = c[3] - '1';
    return 0;
  }
  *candidate = makeMove(c[0] - 'a', c[1] - '1', c[2] - 'a', c[3] - '1', lastMove, board);
  // Another fifth character, a capital Q included, is ignored and does not make the text
  // unreadable.
  if (c[4] == 'q' || c[4] == 'r' || c[4] == 'b' || c[4] == 'n') candidate->promotion = c[4];
  return 1;
}

int readMove(gameRecord* game, const char* text, int skipWord, move* candidate) {
  if (!convertInput(text, game->lastMove, skipWord, game->board, candidate)) return 0;
  *candidate = castlingMeant(*candidate, game->board, game->lastMove);
  // Tested only after castlingMeant, because "e1h1" taken literally has the king capture its own
  // rook.
  return isLegal(*candidate, game->board, game->lastMove);
}

gameEnd playMove(gameRecord* game, move record) {
  // Step 1. The board and the side to move.
  executeMove(game->board, record);
  // Both are brought up to date before the key is made, since generateHashKey takes them along
  // with the board.
  game->lastMove = record;
  game->sideToMove = other(game->sideToMove);

  // Step 2. The new position's key; an irreversible move empties the
  // history, and a position with an en passant capture open is not recorded.
  const std::uint64_t key = generateHashKey(game->board, game->lastMove, game->sideToMove);
  // Cleared before the new position is added, so that this position opens the new stretch and is
  // not lost with the old one.
  if (stackReset(record)) clearStack(&game->positions);
  if (!isEnPassantAvailable(game->board, record.fromFile, record.fromRank, record.toFile, record.toRank)) {
    addPosition(&game->positions, key, 0);
  }

  // Step 3. The game's moves.
  game->moves.push_back(record);

  // Step 4. The end-of-game tests.
  return endTests(game, key);
}

gameEnd endOfGame(gameRecord* game) {
  // The key is made afresh and nothing is recorded, so asking again does not raise the repetition
  // count.
  return endTests(game, generateHashKey(game->board, game->lastMove, game->sideToMove));
}

int takeBack(gameRecord* game, int halfMoves) {
  // Entry 0 must stay. After 2 half-moves the count is 3, so taking back 2 passes and 3 is refused
  // before anything is undone.
  if (halfMoves < 1 || historyCount(*game) <= halfMoves) return 0;
  for (int i = 0; i < halfMoves; ++i) {
    undoMove(game->board, game->moves.back());
    game->moves.pop_back();
    removePosition(&game->positions, 0);
    game->sideToMove = other(game->sideToMove);
  }
  // The record now at the back is the move that led to the restored position, or the start record
  // when no move is left.
  game->lastMove = game->moves.back();
  return 1;
}

}  // namespace engine
