// The engine's opening book as the front ends use it: opened when the
// options first ask for it (and again when the file named changes), asked
// for a move before any search while the game is within the book's depth.
#pragma once

#include <string>

#include "book/book.h"
#include "session/game_record.h"
#include "session/options.h"

namespace engine {

class chessEngine;

// The book an engine has open: the file last tried, opened or not, is not
// read again until the options name another.
struct bookInUse {
  openingBook book;
  std::string tried;
  int open = 0;
};

// The book move for the game, when the options have the book on, the game
// is no more than Book Depth plies old and the book has a move of weight
// for the position: 1 with it in *choice. A book that cannot be opened is
// reported once in *problem (set only then) and the engine plays on
// without it until the file named changes.
int bookMoveForGame(chessEngine* engine, const engineOptions& options, gameRecord* game, bookChoice* choice,
                    std::string* problem);

// The book's moves for the game's position, for a listing; empty without a
// book.
std::vector<bookChoice> bookMovesForGame(chessEngine* engine, const engineOptions& options, gameRecord* game,
                                         std::string* problem);

// The text of a book move for "info string" and thinking lines:
// "e2e4 (weight 120 of 300, 1 of 4 moves)".
std::string bookMoveText(const bookChoice& choice);

}  // namespace engine
