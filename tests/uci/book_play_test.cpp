// The book as the UCI mode plays it: a book move answers "go" at once, the
// book's depth ends it, a file that is no book is reported once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "book/polyglot_keys.h"
#include "support/setup.h"
#include "uci/uci_lines_fixture.h"

namespace engine {
namespace {

using testing_support::UciLines;

// A book of one entry: e2e4 from the start position.
std::string oneMoveBook() {
  const testing_support::setup start = testing_support::setupFromFen(testing_support::kInitialFen);
  const std::uint64_t key = polyglotKey(start.board, start.lastMove, start.side);
  const std::uint16_t e2e4 = static_cast<std::uint16_t>(4 | 3 << 3 | 4 << 6 | 1 << 9);
  std::string bytes;
  for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<char>((key >> (8 * i)) & 0xFF));
  bytes.push_back(static_cast<char>(e2e4 >> 8));
  bytes.push_back(static_cast<char>(e2e4 & 0xFF));
  bytes += std::string("\x00\x05\x00\x00\x00\x00", 6);  // weight 5, learn 0
  const std::string path = testing::TempDir() + "one_move_book.bin";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

TEST_F(UciLines, ABookMoveAnswersGoAtOnceWithinTheBooksDepth) {
  const std::string path = oneMoveBook();
  EXPECT_EQ(handle("setoption name OwnBook value true"), "");
  EXPECT_EQ(handle("setoption name Book File value " + path), "");
  EXPECT_EQ(handle("position startpos"), "");
  EXPECT_EQ(handle("go wtime 60000 btime 60000"),
            "info string book move e2e4 (weight 5 of 5, 1 moves)\nbestmove e2e4\n");
  // Past the book's depth the same position is searched.
  EXPECT_EQ(handle("setoption name Book Depth value 1"), "");
  EXPECT_EQ(handle("position startpos moves g1f3 g8f6 f3g1 f6g8"), "");
  const std::string searched = handle("go depth 1");
  EXPECT_EQ(searched.find("book move"), std::string::npos) << searched;
  EXPECT_NE(searched.find("bestmove "), std::string::npos) << searched;
}

TEST_F(UciLines, AFileThatIsNoBookIsToldOnceAndTheEngineSearches) {
  EXPECT_EQ(handle("setoption name OwnBook value true"), "");
  EXPECT_EQ(handle("setoption name Book File value " + testing::TempDir() + "absent_book.bin"), "");
  EXPECT_EQ(handle("position startpos"), "");
  const std::string first = handle("go depth 1");
  EXPECT_NE(first.find("info string no book: cannot open"), std::string::npos) << first;
  EXPECT_NE(first.find("bestmove "), std::string::npos) << first;
  const std::string second = handle("go depth 1");
  EXPECT_EQ(second.find("no book"), std::string::npos) << second;
}

}  // namespace
}  // namespace engine
