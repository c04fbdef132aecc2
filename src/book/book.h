// An opening book in the Polyglot format: 16-byte entries (key, move,
// weight, learn; every number highest byte first) sorted by key. The book
// is read whole when it is opened; a file that is no such book is refused
// with one sentence saying why, and the engine plays without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hash/random.h"
#include "state/records.h"

namespace engine {

struct bookEntry {
  std::uint64_t key;
  std::uint16_t move;  // to file, to rank, from file, from rank (3 bits each), promotion (3 bits)
  std::uint16_t weight;
};

struct openingBook {
  std::vector<bookEntry> entries;
  std::string path;     // the file it was read from; empty when none is open
  randomSource random;  // the draws between a position's moves
};

// Reads the book at `path` into *book, its draws from `random` on. Returns
// 1, or 0 with the reason in *problem (no such file, an empty file, a size
// that is no whole number of entries, entries out of order) and *book
// emptied.
int openBook(openingBook* book, const std::string& path, const randomSource& random, std::string* problem);

// A move of the book for the position.
struct bookChoice {
  move record;      // the engine's record of the move, legal in the position
  int weight;       // its weight in the book
  int totalWeight;  // the weights of every legal move the book has for the position
  int choices;      // how many such moves there are
};

// The book's legal moves for the position (`side` to move, reached by
// `lastMove`), in the order of the file, with their weights; moves of
// weight 0 are kept (for a listing) but never drawn.
std::vector<bookChoice> bookMoves(const openingBook& book, char* board, const move& lastMove, char side);

// One of the position's book moves drawn by weight from the book's stream:
// 1 and the move in *choice, or 0 when the book has no move of weight above
// 0 for the position.
int drawBookMove(openingBook* book, char* board, const move& lastMove, char side, bookChoice* choice);

// The record of a book move (its 16 bits) in the position: castling, which
// the format writes as the king taking its own rook, becomes the engine's
// castling move. Returns 0 when the move is not legal there.
int bookMoveRecord(std::uint16_t bits, char* board, const move& lastMove, move* record);

}  // namespace engine
