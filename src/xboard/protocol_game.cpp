// Moves and results of the protocol game, in the protocol's words.
#include "xboard/protocol_game.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hash/zobrist.h"
#include "platform/platform.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "session/book_play.h"
#include "session/engine.h"
#include "session/options.h"
#include "session/text.h"
#include "state/make_move.h"
#include "xboard/protocol.h"
#include "xboard/thinking.h"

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

// Milliseconds for the search behind a hint the engine has no move for.
constexpr int HINT_SEARCH_MS = 200;

std::uint64_t positionKey(const gameRecord& game) {
  return generateHashKey(game.board, game.lastMove, game.sideToMove);
}

// The hint for the position on the board: what the last search said, or a
// short silent search; 0 when nothing can be played.
int hintFor(protocolState* s, move* hint) {
  gameRecord& game = s->game;
  if (isGameOver(endOfGame(&game))) return 0;
  if (s->hintKnown && s->hintKey == positionKey(game)) {
    // Squares kept from another search: made afresh on this position, and
    // shown only when legal here.
    const move& kept = s->hintMove;
    *hint = makeMove(kept.fromFile, kept.fromRank, kept.toFile, kept.toRank, game.lastMove, game.board);
    if (kept.promotion != 'X' && hint->promotion != 'X') hint->promotion = kept.promotion;
    if (isLegal(*hint, game.board, game.lastMove)) return 1;
  }
  int score = 0;
  const searchHooks silent{nullptr, nullptr, nullptr, nullptr, nullptr};
  const searchLimits limits{s->maxDepth, HINT_SEARCH_MS, NO_NODE_LIMIT, nullptr, 0};
  *hint = searchPosition(&s->engine->search(), game.board, game.lastMove, game.sideToMove, limits, &score,
                         &game.positions, &silent);
  return !isNoMove(*hint);
}

}  // namespace

xboardThinking thinkingShown(const protocolState& s, int analysing) {
  if (!analysing && !s.postThinking) return THINKING_HIDDEN;
  return s.protoverSeen ? THINKING_CECP : THINKING_OLD;
}

void keepHint(protocolState* s, const reportedLine& line) {
  if (line.count == 0) return;
  s->hintMove = line.moves[0];
  s->hintKey = positionKey(s->game);
  s->hintKnown = 1;
}

void answerHint(protocolState* s) {
  move hint;
  if (!hintFor(s, &hint)) return;
  // Asked again, the same answer without another search.
  const reportedLine line{{hint, hint}, 1};
  keepHint(s, line);
  std::printf("Hint: %s\n", moveText(hint, WITH_PROMOTION).c_str());
}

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
  // "usermove e2e4" under either protocol; a bare "e2e4" while bare moves are in force.
  const int afterWord = std::strncmp(s->commandLine, "usermove", 8) == 0;
  if (!readMove(&s->game, s->commandLine, afterWord, &candidate)) {
    // Squares off the board cannot be written as a move: the word as sent.
    const auto onBoard = [](int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; };
    if (onBoard(candidate.fromFile, candidate.fromRank) && onBoard(candidate.toFile, candidate.toRank)) {
      std::printf("Illegal move: %s\n", moveText(candidate, WITHOUT_PROMOTION).c_str());
    } else {
      const char* text = afterWord ? skipBlanks(s->commandLine + 8, XBOARD_BLANKS) : s->commandLine;
      std::printf("Illegal move: %s\n", echo(std::string(text, wordLength(text, COMMAND_WORD_BLANKS))).c_str());
    }
    return;
  }
  announceResults(s, playMove(&s->game, candidate));
}

namespace {

// The book's move, played at once: 1 when there was one. With thinking
// shown, a line says where it came from.
int playFromBook(protocolState* s) {
  bookChoice choice{};
  std::string problem;
  const int found = bookMoveForGame(s->engine, s->options, &s->game, &choice, &problem);
  if (!problem.empty()) std::printf("telluser %s\n", problem.c_str());
  if (!found) return 0;
  if (s->postThinking) std::printf("0 0 0 0 (book) %s\n", bookMoveText(choice).c_str());
  ++s->movesInGame;
  const gameEnd end = playMove(&s->game, choice.record);
  std::printf("move %s\n", moveText(choice.record, WITH_PROMOTION).c_str());
  s->hintKnown = 0;
  announceResults(s, end);
  return 1;
}

}  // namespace

void engineMove(protocolState* s) {
  gameRecord& game = s->game;
  int score = 0;
  reportedLine reported{};
  xboardInput input{&s->pendingInput, 0, s->readMore, thinkingShown(*s, 0), &reported};
  const searchHooks hooks = xboardThinkingHooks(&input);
  if (playFromBook(s)) return;
  searchLimits limits{s->maxDepth, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  applyTimePlan(xboardTimePlan(*s), &limits);
  limits.lineCount = s->options.lineCount;
  setPlayingLevel(s->options, &limits);
  const std::int64_t started = getTime();
  const move best = searchPosition(&s->engine->search(), game.board, game.lastMove, game.sideToMove, limits, &score,
                                   &game.positions, &hooks);
  s->thoughtInGame += getTime() - started;
  ++s->movesInGame;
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
  // The reply the line expects is the hint in the new position; a
  // pondering engine names it at once, as the move it thinks on.
  s->hintKnown = 0;
  if (reported.count == 2 && sameSquares(reported.moves[0], best)) {
    const reportedLine reply{{reported.moves[1], reported.moves[1]}, 1};
    keepHint(s, reply);
  }
  if (s->options.ponder) answerHint(s);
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
