// The console dialogue: prompts, banners and move entry.
#include "console/console.h"

#include <climits>
#include <cstdio>

#include "console/console_thinking.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "search/time_manager.h"
#include "session/book_play.h"
#include "session/engine.h"
#include "session/game_record.h"
#include "session/options.h"
#include "session/text.h"
#include "state/make_move.h"
#include "state/position.h"

namespace engine {

namespace {

constexpr int LINE_SIZE = 256;

void printChecks(const char* board) {
  if (inCheckWrapper('W', board)) std::printf("\nCheck!");
  if (inCheckWrapper('B', board)) std::printf("\nCheck!");
}

// A banner ends the game: the board, then a last key press.
void finish(const char* banner, const char* board, inputText* input) {
  std::printf("%s\n", banner);
  printBoard(board);
  std::printf("Press enter to exit");
  char line[LINE_SIZE];
  readLine(input, line, sizeof line);
}

}  // namespace

int parseSquare(const char* text, int* file, int* rank) {
  const char* p = skipBlanks(text, TYPED_BLANKS);
  if (*p >= 'a' && *p <= 'h') *file = *p - 'a';
  else if (*p >= 'A' && *p <= 'H') *file = *p - 'A';
  else return 0;
  long long number = 0;
  const int digits = leadingDigits(p + 1, &number);
  if (digits == 0 || digits > 9 || number < 1 || number > 8) return 0;
  *rank = static_cast<int>(number) - 1;
  return 1;
}

int getMove(char* board, move lastMove, const char* playerName, char humanSide, inputText* input, move* chosen) {
  char line[LINE_SIZE];
  for (;;) {
    // 1. Origin and target squares.
    std::printf("\n\nPlease enter your move, %s.\n", playerName);
    std::printf("Please enter origin square (ex. e2):");
    if (!readLine(input, line, sizeof line)) return 0;
    int fromFile = 0, fromRank = 0, toFile = 0, toRank = 0;
    int valid = parseSquare(line, &fromFile, &fromRank);
    std::printf("Please enter target square (ex. e4):");
    if (!readLine(input, line, sizeof line)) return 0;
    valid = parseSquare(line, &toFile, &toRank) && valid;

    // 2. Colours first, then the full rules.
    if (valid) {
      const char origin = board[fromFile * 8 + fromRank];
      const char target = board[toFile * 8 + toRank];
      if (origin == '-') valid = 0;
      else if (humanSide == 'W') valid = !isWhitePiece(target) && !isBlackPiece(origin);
      else valid = !isBlackPiece(target) && !isWhitePiece(origin);
    }
    move candidate{};
    if (valid) {
      candidate = makeMove(fromFile, fromRank, toFile, toRank, lastMove, board);
      valid = isLegal(candidate, board, lastMove);
    }
    if (!valid) {
      // 3. Refused: the board again, and the question again.
      std::printf("\nI'm sorry, but that move is not valid");
      printBoard(board);
      printChecks(board);
      continue;
    }

    // 4. A pawn reaching the last rank asks what it becomes.
    const char piece = board[fromFile * 8 + fromRank];
    if ((piece == 'P' && toRank == 7) || (piece == 'p' && toRank == 0)) {
      for (;;) {
        std::printf("\nTo promote your pawn, please enter Q, R, B, or N:");
        if (!readLine(input, line, sizeof line)) return 0;
        const char c = line[0];
        if (c == 'Q' || c == 'q') candidate.promotion = 'q';
        else if (c == 'R' || c == 'r') candidate.promotion = 'r';
        else if (c == 'B' || c == 'b') candidate.promotion = 'b';
        else if (c == 'N' || c == 'n') candidate.promotion = 'n';
        else {
          std::printf("\nThat was not a valid entry");
          continue;
        }
        break;
      }
    }
    *chosen = candidate;
    return 1;
  }
}

int runConsoleGame(chessEngine* engine, const char* playerName, inputText* input) {
  gameRecord game;
  newGame(&game);
  // The console has no option commands: the level is the one the command line set.
  engineOptions options;
  resetOptions(&options, engine->defaults());

  std::printf("Hi, %s! What side would you like to control?\nPlease enter W for white or B for black: ", playerName);
  char line[LINE_SIZE];
  if (!readLine(input, line, sizeof line)) return 0;
  const char humanSide = line[0] == 'w' || line[0] == 'W' ? 'W' : 'B';
  const char computerSide = humanSide == 'W' ? 'B' : 'W';

  for (;;) {
    // Step 1. The board and any check.
    printBoard(game.board);
    printChecks(game.board);

    // Step 2. The engine searches, or the player enters a move.
    move chosen;
    bookChoice fromBook{};
    std::string problem;
    if (game.sideToMove == computerSide && bookMoveForGame(engine, options, &game, &fromBook, &problem)) {
      std::printf("\nBook move: %s\n", bookMoveText(fromBook).c_str());
      chosen = fromBook.record;
    } else if (game.sideToMove == computerSide) {
      if (!problem.empty()) std::printf("\n%s\n", problem.c_str());
      int score = 0;
      const searchHooks hooks = consoleThinkingHooks();
      // The game has no clock: the time manager's time for a move without one.
      searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
      applyTimePlan(planTime(clockInputs{}), &limits);
      setPlayingLevel(options, &limits);
      chosen = searchPosition(&engine->search(), game.board, game.lastMove, game.sideToMove, limits, &score,
                              &game.positions, &hooks);
      if (isNoMove(chosen)) return 0;
    } else if (!getMove(game.board, game.lastMove, playerName, humanSide, input, &chosen)) {
      return 0;
    }

    // Step 3. Announce and play it.
    std::printf("\n\nYep, that's legal!\nMove made: %s\n", moveText(chosen, WITHOUT_PROMOTION).c_str());
    const gameEnd end = playMove(&game, chosen);

    // Step 4. A banner for every end-of-game test that fired; a repetition
    // ends the game before any later banner.
    if (end.checkmate) {
      finish(isWhitePiece(game.lastMove.piece) ? "\n****White checkmated Black!!****"
                                               : "\n****Black checkmated White!!****",
             game.board, input);
    }
    if (end.stalemate) finish("\n****The game is drawn due to stalemate!!****", game.board, input);
    if (end.insufficientMaterial) {
      finish("\n****The game is drawn due to insufficeint material!!****", game.board, input);
    }
    if (end.fiftyMoves) finish("\n****The game is drawn due to the fifty move rule!!****", game.board, input);
    if (end.repetition) finish("\n****The game is drawn due to threefold repetition!!****", game.board, input);
    if (isGameOver(end)) return 0;
  }
}

}  // namespace engine
