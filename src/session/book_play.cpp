// Opening the engine's book on demand and asking it for moves.
#include "session/book_play.h"

#include "session/engine.h"
#include "session/text.h"

namespace engine {

namespace {

// The book the options name, opened if it has not been tried yet.
openingBook* bookFor(chessEngine* engine, const engineOptions& options, std::string* problem) {
  if (!options.ownBook || options.bookFile.empty()) return nullptr;
  bookInUse& kept = engine->book();
  // Only a change of name leads to a new read: switching OwnBook off and on again with the same
  // file finds the book as it was left.
  if (kept.tried != options.bookFile) {
    // The name is noted before the attempt, so a file that fails is not read again at the next
    // move; later calls return nullptr and leave *problem alone.
    kept.tried = options.bookFile;
    std::string why;
    kept.open = openBook(&kept.book, options.bookFile, engine->random(), &why);
    if (!kept.open) *problem = "no book: " + why + "; playing on without one";
  }
  return kept.open ? &kept.book : nullptr;
}

}  // namespace

int bookMoveForGame(chessEngine* engine, const engineOptions& options, gameRecord* game, bookChoice* choice,
                    std::string* problem) {
  openingBook* book = bookFor(engine, options, problem);
  // The start record is no move, hence the less one. With a book depth of 8 the book is still
  // asked after 7 half-moves, but not after 8.
  if (!book || historyCount(*game) - 1 >= options.bookDepth) return 0;
  return drawBookMove(book, game->board, game->lastMove, game->sideToMove, choice);
}

std::vector<bookChoice> bookMovesForGame(chessEngine* engine, const engineOptions& options, gameRecord* game,
                                         std::string* problem) {
  openingBook* book = bookFor(engine, options, problem);
  // No depth test here: a listing still shows moves where bookMoveForGame has stopped playing
  // them.
  if (!book) return {};
  return bookMoves(*book, game->board, game->lastMove, game->sideToMove);
}

std::string bookMoveText(const bookChoice& choice) {
  return moveText(choice.record, WITH_PROMOTION) + " (weight " + std::to_string(choice.weight) + " of " +
         std::to_string(choice.totalWeight) + ", " + std::to_string(choice.choices) + " moves)";
}

}  // namespace engine
