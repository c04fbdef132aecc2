// The initial position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "state/position.h"
#include "state/records.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::boardText;
using testing_support::kInitialFiles;

TEST(Initialize, WritesTheInitialPositionAndTheDummyStartRecord) {
  char board[64];
  move lastMove;
  // Junk in every byte first, so a square or field that initialize leaves unwritten fails a check
  // below instead of passing by luck; 'x' appears nowhere in kInitialFiles.
  std::memset(board, 'x', sizeof board);
  std::memset(&lastMove, 0x5A, sizeof lastMove);

  initialize(board, &lastMove);

  EXPECT_EQ(boardText(board), kInitialFiles);
  // File 4, rank 7, both counted from 0, is e8. The board index is file * 8 + rank, so 4 * 8 + 7 =
  // 39, the 'k' that ends the fifth row of kInitialFiles.
  EXPECT_THAT((std::array<int, 4>{lastMove.fromFile, lastMove.fromRank, lastMove.toFile, lastMove.toRank}),
              testing::ElementsAre(4, 7, 4, 7));
  EXPECT_EQ(lastMove.fiftyMoveCount, 0);
  EXPECT_THAT(lastMove.castle, testing::ElementsAre(1, 1, 1, 1));
  EXPECT_THAT(lastMove.castleLost, testing::ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(lastMove.enPassant, 0);
  EXPECT_EQ(lastMove.piece, 'k');
  EXPECT_EQ(lastMove.captured, 'k');
  EXPECT_EQ(lastMove.promotion, 'X');
  // The dummy record points at a black piece, so White is to move.
  EXPECT_TRUE(isBlackPiece(board[lastMove.toFile * 8 + lastMove.toRank]));
}

}  // namespace
}  // namespace engine
