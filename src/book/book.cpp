// Reading a book file and choosing among a position's moves.
#include "book/book.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "book/polyglot_keys.h"
#include "rules/legality.h"
#include "state/castling.h"
#include "state/make_move.h"

namespace engine {

namespace {

// Eight bytes of key, two of move, two of weight and four of learn data, which the reader steps
// over.
constexpr std::size_t ENTRY_BYTES = 16;

// Builds the number by shifting, so the result does not depend on the host's byte order: the bytes
// 1 and 2 give 258. At most 8 bytes fit in the result.
std::uint64_t bigEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// The whole file, or 0 with the reason.
int readWhole(const std::string& path, std::vector<unsigned char>* bytes, std::string* problem) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *problem = "cannot open '" + path + "': " + std::strerror(errno);
    return 0;
  }
  unsigned char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  // fread returns 0 both at the end of the file and on an error, so this flag tells them apart. It
  // must be read before the file is closed.
  const int failed = std::ferror(file);
  std::fclose(file);
  if (failed) {
    *problem = "cannot read '" + path + "'";
    return 0;
  }
  return 1;
}

}  // namespace

// The old book is dropped first and the new entries are built in a local vector, moved in only
// after every check has passed. A failure therefore leaves an empty book, never a partly read one.
int openBook(openingBook* book, const std::string& path, const randomSource& random, std::string* problem) {
  book->entries.clear();
  book->path.clear();
  std::vector<unsigned char> bytes;
  if (!readWhole(path, &bytes, problem)) return 0;
  if (bytes.empty()) {
    *problem = "'" + path + "' is empty";
    return 0;
  }
  if (bytes.size() % ENTRY_BYTES != 0) {
    *problem = "'" + path + "' is no Polyglot book: " + std::to_string(bytes.size()) +
               " bytes are no whole number of 16-byte entries (cut short?)";
    return 0;
  }
  std::vector<bookEntry> entries(bytes.size() / ENTRY_BYTES);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const unsigned char* at = bytes.data() + i * ENTRY_BYTES;
    entries[i] = {bigEndian(at, 8), static_cast<std::uint16_t>(bigEndian(at + 8, 2)),
                  static_cast<std::uint16_t>(bigEndian(at + 10, 2))};
    // bookMoves finds a position by binary search, which needs this order. Equal neighbours are
    // accepted because a position with several moves has one entry for each.
    if (i > 0 && entries[i].key < entries[i - 1].key) {
      *problem =
          "'" + path + "' is no Polyglot book: its entries are not sorted by key (entry " + std::to_string(i) + ")";
      return 0;
    }
  }
  book->entries = std::move(entries);
  book->path = path;
  book->random = random;
  return 1;
}

int bookMoveRecord(std::uint16_t bits, char* board, const move& lastMove, move* record) {
  // For e2 to e4 the bits are 796: 4 + 3 * 8 + 4 * 64 + 1 * 512. Squares index the board as file *
  // 8 + rank, so the move runs from 33 to 35.
  const int toFile = bits & 7, toRank = (bits >> 3) & 7, fromFile = (bits >> 6) & 7, fromRank = (bits >> 9) & 7;
  const int promotion = (bits >> 12) & 7;
  // Three bits can hold up to 7, but only 0 to 4 index the piece letters used below.
  if (promotion > 4) return 0;
  const char piece = board[fromFile * 8 + fromRank], target = board[toFile * 8 + toRank];
  move candidate;
  // A king landing on its own rook can only mean castling. In a shuffled layout the rook's square
  // is passed on unchanged by the other branch.
  if (((piece == 'K' && target == 'R') || (piece == 'k' && target == 'r')) && !currentCastling().shuffled) {
    // Castling in the usual layout is the king's two-square step.
    if (fromFile != 4 || (toFile != 0 && toFile != 7)) return 0;
    candidate = makeMove(fromFile, fromRank, toFile == 7 ? 6 : 2, toRank, lastMove, board);
  } else {
    candidate = makeMove(fromFile, fromRank, toFile, toRank, lastMove, board);
  }
  if (promotion) {
    // A promotion code on a move that does not promote rejects the entry.
    if (!promotes(piece, toRank)) return 0;
    candidate.promotion = " nbrq"[promotion];
  }
  // The entry comes from a file, so it is tested against the actual position; *record is written
  // only when it passes.
  if (!isLegal(candidate, board, lastMove)) return 0;
  *record = candidate;
  return 1;
}

std::vector<bookChoice> bookMoves(const openingBook& book, char* board, const move& lastMove, char side) {
  std::vector<bookChoice> moves;
  const std::uint64_t key = polyglotKey(board, lastMove, side);
  // Finds the first entry with this key; the others follow it directly, so the loop stops at the
  // first different key.
  auto first = std::lower_bound(book.entries.begin(), book.entries.end(), key,
                                [](const bookEntry& entry, std::uint64_t k) { return entry.key < k; });
  int total = 0;
  for (auto entry = first; entry != book.entries.end() && entry->key == key; ++entry) {
    bookChoice choice{};
    // Entries that are not legal here add neither to the total weight nor to the number of
    // choices.
    if (!bookMoveRecord(entry->move, board, lastMove, &choice.record)) continue;
    choice.weight = entry->weight;
    total += entry->weight;
    moves.push_back(choice);
  }
  // The totals are known only after the whole run has been read, so a second pass copies them into
  // each choice.
  for (bookChoice& choice : moves) {
    choice.totalWeight = total;
    choice.choices = static_cast<int>(moves.size());
  }
  return moves;
}

int drawBookMove(openingBook* book, char* board, const move& lastMove, char side, bookChoice* choice) {
  const std::vector<bookChoice> moves = bookMoves(*book, board, lastMove, side);
  // The zero test also protects the remainder below, which would otherwise divide by zero when all
  // the weights are 0.
  if (moves.empty() || moves[0].totalWeight == 0) return 0;
  // Each move owns a stretch as long as its weight. With weights 3, 1 and 2, a draw of 4 becomes 1
  // after the first move and 0 after the second, so the third is chosen.
  int draw = book->random.next() % moves[0].totalWeight;
  for (const bookChoice& candidate : moves) {
    if (draw < candidate.weight) {
      *choice = candidate;
      return 1;
    }
    draw -= candidate.weight;
  }
  return 0;
}

}  // namespace engine
