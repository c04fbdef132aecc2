// Moves and results of the protocol game, in the protocol's words.
#include "frontend/protocol_game.h"
#include "frontend/prepare.h"

#include <cstdio>
#include <cstring>

#include "frontend/options.h"
#include "frontend/protocol.h"
#include "frontend/text.h"
#include "frontend/thinking.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "state/make_move.h"

namespace engine {

namespace {

// "tellusererror Illegal position: FEN" for a "setboard FEN" line, the FEN
// as sent without the blanks around it; without one, the message alone.
void printRefusedPosition(const char* line) {
  const char* fen = line + std::strlen("setboard");
  while (*fen == ' ' || *fen == '\t') ++fen;
  int length = static_cast<int>(std::strlen(fen));
  while (length > 0 &&
         (fen[length - 1] == '\n' || fen[length - 1] == '\r' || fen[length - 1] == ' ' || fen[length - 1] == '\t')) {
    --length;
  }
  if (length == 0) {
    std::printf("tellusererror Illegal position\n");
    return;
  }
  std::printf("tellusererror Illegal position: %.*s\n", length, fen);
}

}  // namespace

void announceResults(protocolState* s, const gameEnd& end) {
  if (end.checkmate) std::printf(isWhitePiece(s->game.lastMove.piece) ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
  if (end.stalemate) std::printf("1/2-1/2 {Stalemate}\n");
  if (end.insufficientMaterial) std::printf("1/2-1/2 {Insufficient Material}\n");
  if (end.fiftyMoves) std::printf("1/2-1/2 {Fifty Move Rule}\n");
  if (end.repetition) std::printf("1/2-1/2 {Thrice Repetition}\n");
  if (isGameOver(end)) s->gameInProgress = 0;
}

void opponentMove(protocolState* s) {
  // In analysis, moves of either side are entered, as in force mode.
  if (s->game.sideToMove != s->opponentSide && !s->forceMode && !s->analyzeMode) return;
  move candidate;
  if (!readMove(&s->game, s->commandLine, s->protoverSeen, &candidate)) {
    std::printf("Illegal move: %s\n", moveText(candidate, WITHOUT_PROMOTION).c_str());
    return;
  }
  announceResults(s, playMove(&s->game, candidate));
}

void engineMove(protocolState* s) {
  gameRecord& game = s->game;
  int score = 0;
  xboardInput input{&s->pendingInput, 0, s->readMore};
  const searchHooks hooks = thinkingHooks(&input);
  searchLimits limits{s->maxDepth, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  applyTimePlan(xboardTimePlan(*s), &limits);
  limits.lineCount = s->options.lineCount;
  limits.level = playingLevel(s->options);
  const std::int64_t started = getTime();
  const move best = searchPosition(&engineSearch(), game.board, game.lastMove, game.sideToMove, limits, &score,
                                   &game.positions, &hooks);
  // The clock runs while the engine thinks.
  if (s->engineClock != CLOCK_UNKNOWN) {
    const long long left = s->engineClock - (getTime() - started);
    s->engineClock = left > 0 ? left : 0;
  }
  if (isNoMove(best)) {
    // Nothing to play: the game is over, and the result says how.
    announceResults(s, endOfGame(&game));
    s->gameInProgress = 0;
    return;
  }
  const gameEnd end = playMove(&game, best);
  std::printf("move %s\n", moveText(best, WITH_PROMOTION).c_str());
  announceResults(s, end);
}

void setUp(protocolState* s, const char* fen) {
  if (!setUpGame(&s->game, fen)) {
    // Nothing changes, and the engine does not play on in a position the
    // interface believes it has set. The message quotes the position, so
    // that the user (or an interface that sends a bare board on purpose)
    // can tell which one was refused.
    printRefusedPosition(s->commandLine);
    s->gameInProgress = 0;
    return;
  }
  s->gameInProgress = 1;
}

}  // namespace engine
