// Opening the engine's book on demand and asking it for moves.
#include "frontend/book_play.h"

#include "frontend/prepare.h"
#include "frontend/text.h"

namespace engine {

namespace {

struct engineBook {
  openingBook book;
  std::string tried;  // the file last tried, opened or not
  int open = 0;
};

engineBook& theBook() {
  static engineBook kept;
  return kept;
}

// The book the options name, opened if it has not been tried yet.
openingBook* bookFor(const engineOptions& options, std::string* problem) {
  if (!options.ownBook || options.bookFile.empty()) return nullptr;
  engineBook& kept = theBook();
  if (kept.tried != options.bookFile) {
    kept.tried = options.bookFile;
    std::string why;
    kept.open = openBook(&kept.book, options.bookFile, engineRandom(), &why);
    if (!kept.open) *problem = "no book: " + why + "; playing on without one";
  }
  return kept.open ? &kept.book : nullptr;
}

}  // namespace

int bookMoveForGame(const engineOptions& options, gameRecord* game, bookChoice* choice, std::string* problem) {
  openingBook* book = bookFor(options, problem);
  if (!book || historyCount(*game) - 1 >= options.bookDepth) return 0;
  return drawBookMove(book, game->board, game->lastMove, game->sideToMove, choice);
}

std::vector<bookChoice> bookMovesForGame(const engineOptions& options, gameRecord* game, std::string* problem) {
  openingBook* book = bookFor(options, problem);
  if (!book) return {};
  return bookMoves(*book, game->board, game->lastMove, game->sideToMove);
}

std::string bookMoveText(const bookChoice& choice) {
  return moveText(choice.record, WITH_PROMOTION) + " (weight " + std::to_string(choice.weight) + " of " +
         std::to_string(choice.totalWeight) + ", " + std::to_string(choice.choices) + " moves)";
}

}  // namespace engine
