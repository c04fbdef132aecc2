// Moves, results and take-backs of the protocol game.
#include "frontend/game_record.h"

#include <cstdio>
#include <cstring>

#include "frontend/setup_position.h"
#include "frontend/thinking.h"
#include "hash/zobrist.h"
#include "rules/game_end.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "state/make_move.h"
#include "state/position.h"

namespace engine {

namespace {

// Plays, takes back and sets up moves on the protocol game, keeping the board, lastMove,
// sideToMove, the repetition store and gameHistory in step. Moves from the interface and from the
// search both end in playMove, which updates these in a fixed order and then runs the game-end
// tests. gameHistory starts with the record of the starting position, not a move, and its last
// entry matches lastMove; the take-backs rely on both.
void printMoveText(const move& m) { printMove(m.fromFile, m.fromRank, m.toFile, m.toRank); }

// The game-end tests, each made independently, each ending the game.
void announceResults(protocolState* s, std::uint64_t key) {
  // A result of 2 or more is reported as mate, 1 as stalemate.
  const int mate = isMate(s->board, s->lastMove);
  if (mate >= 2) {
    // The side that made the last move is the winner, so its piece's colour picks the text.
    std::printf(isWhitePiece(s->lastMove.piece) ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
    s->gameInProgress = 0;
  } else if (mate == 1) {
    std::printf("1/2-1/2 {Stalemate}\n");
    s->gameInProgress = 0;
  }
  if (insufficientMaterial(s->board)) {
    std::printf("1/2-1/2 {Insufficient Material}\n");
    s->gameInProgress = 0;
  }
  if (s->lastMove.fiftyMoveCount > 99) {
    std::printf("1/2-1/2 {Fifty Move Rule}\n");
    s->gameInProgress = 0;
  }
  // playMove stores the key, when it stores it at all, before this test, so the present occurrence
  // is counted too.
  if (findPosition(&s->positions, key) > 2) {
    std::printf("1/2-1/2 {Thrice Repetition}\n");
    s->gameInProgress = 0;
  }
}

char other(char side) { return side == 'W' ? 'B' : 'W'; }

}  // namespace

int convertInput(const char* text, move lastMove, int skipWord, const char* board, move* candidate) {
  // Steps over the nine characters of "usermove ", stopping at the end of a shorter text.
  for (int skipped = 0; skipWord && skipped < 9 && *text; ++skipped) ++text;
  // The zero fill makes a short text fail the range tests below, and leaves c[4] at 0 when no
  // promotion letter follows.
  char c[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i < 5 && text[i] != '\0'; ++i) c[i] = text[i];
  const int onBoard = c[0] >= 'a' && c[0] <= 'h' && c[1] >= '1' && c[1] <= '8' && c[2] >= 'a' && c[2] <= 'h' &&
                      c[3] >= '1' && c[3] <= '8';
  if (!onBoard) {
    *candidate = move{};
    // These may lie outside 0..7, as with "e9e4", which gives fromRank 8; they serve for printing,
    // not for indexing the board.
    candidate->fromFile = c[0] - 'a';
    candidate->fromRank = c[1] - '1';
    candidate->toFile = c[2] - 'a';
    candidate->toRank = c[3] - '1';
    return 0;
  }
  *candidate = makeMove(c[0] - 'a', c[1] - '1', c[2] - 'a', c[3] - '1', lastMove, board);
  // In "e7e8q" the fifth character sets the promotion; with another character, a capital Q
  // included, the record keeps what makeMove gave it.
  if (c[4] == 'q' || c[4] == 'r' || c[4] == 'b' || c[4] == 'n') candidate->promotion = c[4];
  return 1;
}

void opponentMove(protocolState* s) {
  // In analysis, moves of either side are entered, as in force mode.
  if (s->sideToMove != s->opponentSide && !s->forceMode && !s->analyzeMode) return;
  move candidate;
  // The order matters: isLegal runs only when convertInput has found all the squares on the board.
  // The candidate is filled in either way, so the error line can print it.
  if (!convertInput(s->commandLine, s->lastMove, s->protoverSeen, s->board, &candidate) ||
      !isLegal(candidate, s->board, s->lastMove)) {
    std::printf("Illegal move: ");
    printMoveText(candidate);
    std::printf("\n");
    return;
  }
  playMove(s, candidate, 0);
}

void engineMove(protocolState* s) {
  int score = 0;
  // The search hooks get the same pending-input queue that the protocol state holds.
  xboardInput input{&s->pendingInput, 0};
  const searchHooks hooks = thinkingHooks(&input);
  const move best =
      buildTree(s->board, s->lastMove, s->maxDepth, s->sideToMove, &score, &s->positions, &hooks, 0);
  if (isNoMove(best)) {
    // Nothing to play: the game is over, and the result says how.
    announceResults(s, generateHashKey(s->board, s->lastMove, s->sideToMove));
    // Ends the game even if none of the tests above printed a result.
    s->gameInProgress = 0;
    return;
  }
  playMove(s, best, 1);
}

void playMove(protocolState* s, move record, int announce) {
  // 1.-5. The board, the side to move, the repetition history, the record.
  executeMove(s->board, record);
  // The record and the side to move are updated before the key is made, because the key is
  // computed from both.
  s->lastMove = record;
  s->sideToMove = other(s->sideToMove);
  const std::uint64_t key = generateHashKey(s->board, s->lastMove, s->sideToMove);
  // Clearing comes before adding, so the new position is not wiped from the store along with the
  // old ones.
  if (stackReset(s->lastMove)) clearStack(&s->positions);
  if (!isEnPassantAvailable(s->board, record.fromFile, record.fromRank, record.toFile, record.toRank)) {
    addPosition(&s->positions, key, 0);
  }
  s->gameHistory.push_back(record);
  // 6. The engine's move, with the promotion piece as the protocol writes it.
  if (announce) {
    std::printf("move ");
    printMoveText(record);
    const int promotes = (record.piece == 'P' && record.toRank == 7) || (record.piece == 'p' && record.toRank == 0);
    // A record with promotion 'X' is announced as a queen; other letters are written as they
    // stand.
    if (promotes) std::printf("%c", record.promotion == 'X' ? 'q' : record.promotion);
    std::printf("\n");
  }
  // 7. Game-end tests.
  announceResults(s, key);
}

// Resets the board, last record, repetition store and history; the side to move and the
// in-progress flag are left to the caller.
void newGame(protocolState* s) {
  initialize(s->board, &s->lastMove);
  clearStack(&s->positions);
  s->gameHistory.assign(1, s->lastMove);
}

void setUp(protocolState* s) {
  // Parsing goes into locals, so a refused position leaves the current game's board and record
  // whole.
  char board[64];
  move lastMove;
  char side;
  if (!setUpPosition(s->commandLine, board, &lastMove, &side)) {
    // Nothing changes, and the engine does not play on in a position the
    // interface believes it has set.
    std::printf("tellusererror Illegal position\n");
    s->gameInProgress = 0;
    return;
  }
  std::memcpy(s->board, board, sizeof board);
  s->lastMove = lastMove;
  s->sideToMove = side;
  clearStack(&s->positions);
  // The set-up position becomes the single entry, so take-backs cannot go behind it.
  s->gameHistory.assign(1, s->lastMove);
  s->gameInProgress = 1;
}

void takeBackOne(protocolState* s) {
  // One entry is just the starting record, with no move to undo.
  if (historyCount(*s) < 2) return;
  // Undoing needs the record of the move itself, so it comes before lastMove is replaced.
  undoMove(s->board, s->lastMove);
  s->gameHistory.pop_back();
  removePosition(&s->positions, 0);
  s->lastMove = s->gameHistory.back();
  s->sideToMove = other(s->sideToMove);
  // A take-back also reopens a game that had ended.
  s->gameInProgress = 1;
}

// Takes back one move of each side, so sideToMove stays as it is.
void takeBackTwo(protocolState* s) {
  if (historyCount(*s) < 3) return;
  undoMove(s->board, s->lastMove);
  // Moves are undone newest first. With five entries, index 4 (lastMove) goes first, then index 3,
  // and index 2 becomes the last move.
  undoMove(s->board, s->gameHistory[s->gameHistory.size() - 2]);
  s->gameHistory.resize(s->gameHistory.size() - 2);
  removePosition(&s->positions, 0);
  removePosition(&s->positions, 0);
  s->lastMove = s->gameHistory.back();
  s->gameInProgress = 1;
}

}  // namespace engine
