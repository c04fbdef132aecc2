// Opening books: the keys against the format's published examples, books
// the tests write (the draw by weight, castling, moves that are not legal),
// and files that are no book, as a table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/polyglot_keys.h"
#include "session/setup_position.h"
#include "state/castling.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::setup;
using testing_support::setupFromFen;

// Builds its own input for the book tests: bits packs a move, bookBytes lays entries out as a book
// file's bytes, writeFile puts them in the test directory and openBook reads them back. Positions
// start as FEN text, and the setup made from it supplies the board, last move and side that the
// key and move calls take. The castling layout lies outside any one setup, so the test that
// changes it ends by putting the usual one back.
struct keyCase {
  const char* fen;
  std::uint64_t key;
};

// The examples of the format's description.
const keyCase publishedKeys[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463b96181691fc9cULL},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196ULL},
    {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0x0756b94461c50fb0ULL},
    {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662fafb965db29d4ULL},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0x22a48b5a8e47ff78ULL},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3", 0x652a607ca3f242c1ULL},
    {"rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4", 0x00fdd303c946bdd9ULL},
    {"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3", 0x3c8123ea7b067637ULL},
    {"rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5c3f9b829b279560ULL},
};

TEST(PolyglotKey, MatchesThePublishedExamples) {
  for (const keyCase& c : publishedKeys) {
    const setup s = setupFromFen(c.fen);
    EXPECT_EQ(polyglotKey(s.board, s.lastMove, s.side), c.key) << c.fen;
  }
}

TEST(PolyglotKey, TheTableHoldsNoRepeatedNumber) {
  std::map<std::uint64_t, int> seen;
  // A number that occurs twice falls on one map key, so a single repeat leaves the map one short
  // of POLYGLOT_KEY_COUNT.
  for (int i = 0; i < POLYGLOT_KEY_COUNT; ++i) ++seen[polyglotRandom(i)];
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(POLYGLOT_KEY_COUNT));
}

// A move in the format's 16 bits.
std::uint16_t bits(const char* text, int promotion = 0) {
  // From the lowest bits up, three each: target file, target rank, origin file, origin rank, then
  // the promotion number. "e2e4" gives 4 + (3 << 3) + (4 << 6) + (1 << 9) = 796.
  return static_cast<std::uint16_t>((text[2] - 'a') | (text[3] - '1') << 3 | (text[0] - 'a') << 6 |
                                    (text[1] - '1') << 9 | promotion << 12);
}

// The brace lists in the tests fill these fields by position, so their order matters.
struct entry {
  std::uint64_t key;
  std::uint16_t move, weight;
};

void putBigEndian(std::string* out, std::uint64_t value, int bytes) {
  // The highest byte goes first whatever the machine's own order: 796 in two bytes is 0x03, then
  // 0x1C.
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string bookBytes(const std::vector<entry>& entries) {
  std::string bytes;
  for (const entry& e : entries) {
    putBigEndian(&bytes, e.key, 8);
    putBigEndian(&bytes, e.move, 2);
    putBigEndian(&bytes, e.weight, 2);
    // Four zero bytes bring each entry to 8 + 2 + 2 + 4 = 16 bytes, the size the truncated and
    // short cases below rely on.
    putBigEndian(&bytes, 0, 4);
  }
  return bytes;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + name;
  // Binary mode keeps a byte of value 10 from being widened to a line ending on Windows, which
  // would shift every entry after it.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // ASSERT_NE needs a function returning void, so a failed open is only recorded here and the
  // writes are guarded separately.
  EXPECT_NE(file, nullptr) << path;
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

std::uint64_t keyOf(const char* fen) {
  const setup s = setupFromFen(fen);
  return polyglotKey(s.board, s.lastMove, s.side);
}

std::string squaresOf(const move& m) {
  return {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
          static_cast<char>('1' + m.toRank)};
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(OpeningBook, DrawsTheMovesByTheirWeights) {
  // The entry under start + 1 keeps the keys ascending but belongs to another position, so its
  // weight of 9 must not count below.
  const std::uint64_t start = keyOf(START);
  // e2e5 is no move; g1f3 has no weight: neither is ever played.
  const std::string path = writeFile("weights.bin", bookBytes({{start, bits("e2e4"), 3},
                                                               {start, bits("e2e5"), 50},
                                                               {start, bits("g1f3"), 0},
                                                               {start, bits("d2d4"), 1},
                                                               {start + 1, bits("a2a3"), 9}}));
  openingBook book;
  std::string problem;
  ASSERT_EQ(openBook(&book, path, randomSource(5), &problem), 1) << problem;
  setup s = setupFromFen(START);
  const std::vector<bookChoice> listed = bookMoves(book, s.board, s.lastMove, s.side);
  // Three of the four entries under this key remain: e2e5 is dropped, while g1f3 is listed despite
  // its zero weight. The total is therefore 3 + 0 + 1 = 4, without the 50 of e2e5.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].totalWeight, 4);

  std::map<std::string, int> drawn;
  for (int i = 0; i < 400; ++i) {
    bookChoice choice{};
    ASSERT_EQ(drawBookMove(&book, s.board, s.lastMove, s.side, &choice), 1);
    ++drawn[squaresOf(choice.record)];
  }
  // Checked before the lookups below, because operator[] would itself add a missing move to the
  // map.
  EXPECT_EQ(drawn.size(), 2u);
  // The spread of such a count is about 8.7, so both bounds lie more than five spreads from 100.
  EXPECT_GT(drawn["d2d4"], 50);  // a quarter of 400 expected
  EXPECT_LT(drawn["d2d4"], 150);
  EXPECT_EQ(drawn["d2d4"] + drawn["e2e4"], 400);
}

TEST(OpeningBook, PositionsOutsideTheBookHaveNoMove) {
  const std::string path = writeFile("other.bin", bookBytes({{keyOf(START), bits("e2e4"), 1}}));
  openingBook book;
  std::string problem;
  ASSERT_EQ(openBook(&book, path, randomSource(1), &problem), 1) << problem;
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  bookChoice choice{};
  // The book opened properly but holds only the starting position, so the answer after e2e4 is 0.
  EXPECT_EQ(drawBookMove(&book, s.board, s.lastMove, s.side, &choice), 0);
}

TEST(OpeningBook, CastlingIsWrittenAsTheKingTakingItsRook) {
  // Usual layout: e1h1 is the king's step to g1.
  const char* usual = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
  setup s = setupFromFen(usual);
  move record{};
  ASSERT_EQ(bookMoveRecord(bits("e1h1"), s.board, s.lastMove, &record), 1);
  EXPECT_EQ(squaresOf(record), "e1g1");
  EXPECT_EQ(record.castling, 0);
  ASSERT_EQ(bookMoveRecord(bits("e1a1"), s.board, s.lastMove, &record), 1);
  EXPECT_EQ(squaresOf(record), "e1c1");

  // Shuffled back rank: king b1 takes the rook on a1, landing on c1.
  setup shuffled = testing_support::setupShuffled("4k3/8/8/8/8/8/8/RK5R w AH - 0 1");
  ASSERT_EQ(bookMoveRecord(bits("b1a1"), shuffled.board, shuffled.lastMove, &record), 1);
  EXPECT_EQ(squaresOf(record), "b1c1");
  // From b1, c1 is also an ordinary king step, so the squares alone do not show castling. The
  // field does: the rook's file counted from 1, which keeps file a apart from the 0 seen above.
  EXPECT_EQ(record.castling, 'a' - 'a' + 1);
  setCastlingLayout(usualCastling());
}

TEST(OpeningBook, PromotionsKeepTheirPiece) {
  setup s = setupFromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  move record{};
  ASSERT_EQ(bookMoveRecord(bits("b7b8", 1), s.board, s.lastMove, &record), 1);
  EXPECT_EQ(record.promotion, 'n');
  // A promotion number beyond the queen, or on a move that promotes nothing.
  EXPECT_EQ(bookMoveRecord(bits("b7b8", 5), s.board, s.lastMove, &record), 0);
  // The king's step to e2 is legal by itself, so only the promotion number can cause the refusal.
  EXPECT_EQ(bookMoveRecord(bits("e1e2", 4), s.board, s.lastMove, &record), 0);
}

struct badFile {
  const char* name;
  int write;  // 0: the file is not there at all
  std::string bytes;
  const char* reason;  // a part of the sentence that says why
};

TEST(OpeningBook, RefusesFilesThatAreNoBook) {
  // One entry is 16 bytes, so the truncated file has 16 + 9 = 25 and the short one 15, neither a
  // multiple of 16.
  const std::string oneEntry = bookBytes({{keyOf(START), bits("e2e4"), 1}});
  const std::vector<badFile> cases = {
      {"missing.bin", 0, "", "cannot open"},
      {"empty.bin", 1, "", "is empty"},
      {"truncated.bin", 1, oneEntry + oneEntry.substr(0, 9), "no whole number"},
      {"short.bin", 1, oneEntry.substr(0, 15), "no whole number"},
      {"unsorted.bin", 1, bookBytes({{9, bits("e2e4"), 1}, {3, bits("d2d4"), 1}}), "not sorted"},
      {"text.txt", 1, "[Event \"not a book\"]\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *\n....\n", "no Polyglot book"},
  };
  for (const badFile& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing file is looked for in a subdirectory no test creates, so a file left by another
    // run cannot stand in for it.
    const std::string path = c.write ? writeFile(c.name, c.bytes) : testing::TempDir() + "no/such/" + c.name;
    openingBook book;
    // The book starts out filled so that the emptiness checks at the end prove a refused file also
    // clears what was loaded earlier.
    book.entries.push_back({1, 2, 3});
    book.path = "earlier.bin";
    std::string problem;
    EXPECT_EQ(openBook(&book, path, randomSource(1), &problem), 0);
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.name), std::string::npos) << problem;
    EXPECT_TRUE(book.entries.empty());
    EXPECT_TRUE(book.path.empty());
  }
}

}  // namespace
}  // namespace engine
