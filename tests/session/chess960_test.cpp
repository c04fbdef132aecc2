// Shuffled back ranks at the front ends: the castling rights of both FEN
// forms as layouts, all 960 starts, and castling moves read and written in
// every form clients use.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "movegen/perft.h"
#include "session/castling_text.h"
#include "session/game_record.h"
#include "session/setup_position.h"
#include "session/text.h"
#include "state/castling.h"
#include "state/make_move.h"

namespace engine {
namespace {

struct layoutCase {
  const char* name;
  const char* fen;
  int chess960;              // K, Q, k and q read as the outermost rooks
  const char* rights;        // held, [0] a-side White ... [3] h-side Black
  std::array<int, 4> rooks;  // the rook files of the held rights (-1: not held)
  std::array<int, 2> kings;  // king files, White and Black
  int shuffled;
};

// clang-format off
const layoutCase layoutCases[] = {
    {"UsualStart", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, "1111", {0, 7, 0, 7}, {4, 4}, 0},
    {"UsualStartByFiles", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 0, "1111", {0, 7, 0, 7}, {4, 4}, 0},
    {"ShredderFiles", "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 0, "1111", {5, 7, 5, 7}, {6, 6}, 1},
    {"OuterRooksAsKQ", "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", 1, "1111", {5, 7, 5, 7}, {6, 6}, 1},
    // Two rooks on the h side: the file names the inner one.
    {"InnerRookByFile", "4k3/8/8/8/8/8/8/R1K3RR w QG - 0 1", 1, "1100", {0, 6, -1, -1}, {2, 4}, 1},
    {"InnerRookByFileF", "4k3/8/8/8/8/8/8/1K3RRR w F - 0 1", 0, "0100", {-1, 5, -1, -1}, {1, 4}, 1},
    // Off, K and Q keep their old meaning: a king away from e has no rights.
    {"KQWithTheKingAwayWhenOff", "r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 0, "0011", {-1, -1, 0, 7}, {5, 4}, 0},
    {"KQWithTheKingAwayWhenOn", "r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 1, "1111", {0, 7, 0, 7}, {5, 4}, 1},
    {"AFileWithoutItsRook", "4k3/8/8/8/8/8/8/RK6 w H - 0 1", 0, "0000", {-1, -1, -1, -1}, {4, 4}, 0},
    {"AFileLetterOfTheKing", "4k3/8/8/8/8/8/8/RK6 w B - 0 1", 0, "0000", {-1, -1, -1, -1}, {4, 4}, 0},
};
// clang-format on

class CastlingLayouts : public testing::TestWithParam<layoutCase> {};

TEST_P(CastlingLayouts, SetUpFromTheirFen) {
  const layoutCase& c = GetParam();
  char board[64];
  move lastMove{};
  char side = 'W';
  readCastlingAsChess960(c.chess960);
  ASSERT_EQ(setUpPosition(c.fen, board, &lastMove, &side), 1);
  readCastlingAsChess960(0);
  std::string rights;
  for (int right = 0; right < 4; ++right) rights += lastMove.castle[right] ? '1' : '0';
  EXPECT_EQ(rights, c.rights);
  const castlingLayout& layout = currentCastling();
  for (int right = 0; right < 4; ++right) {
    if (c.rooks[right] >= 0) {
      EXPECT_EQ(layout.rookFile[right], c.rooks[right]) << right;
    }
  }
  if (rights.substr(0, 2) != "00") {
    EXPECT_EQ(layout.kingFile[0], c.kings[0]);
  }
  if (rights.substr(2, 2) != "00") {
    EXPECT_EQ(layout.kingFile[1], c.kings[1]);
  }
  EXPECT_EQ(layout.shuffled, c.shuffled);
  setCastlingLayout(usualCastling());
}

INSTANTIATE_TEST_SUITE_P(Cases, CastlingLayouts, testing::ValuesIn(layoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The back rank of start position n (0..959) by the usual numbering: the
// bishops, the queen, the knights, then rook, king, rook in the squares left.
std::string backRank(int n) {
  std::string rank(8, '-');
  rank[(n % 4) * 2 + 1] = 'B';
  n /= 4;
  rank[(n % 4) * 2] = 'B';
  n /= 4;
  auto placeInFree = [&rank](int index, char piece) {
    for (int file = 0; file < 8; ++file) {
      if (rank[file] == '-' && index-- == 0) {
        rank[file] = piece;
        return;
      }
    }
  };
  placeInFree(n % 6, 'Q');
  n /= 6;
  const int knights[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  placeInFree(knights[n][1], 'N');
  placeInFree(knights[n][0], 'N');
  for (const char piece : {'R', 'K', 'R'}) placeInFree(0, piece);
  return rank;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

TEST(Chess960Starts, EveryStartSetsUpInBothFormsAlike) {
  EXPECT_EQ(backRank(518), "RNBQKBNR");
  EXPECT_EQ(backRank(0), "BBQNNRKR");
  int usual = 0;
  for (int n = 0; n < 960; ++n) {
    const std::string rank = backRank(n);
    SCOPED_TRACE(rank);
    const int king = static_cast<int>(rank.find('K'));
    const int aRook = static_cast<int>(rank.find('R')), hRook = static_cast<int>(rank.rfind('R'));
    ASSERT_TRUE(aRook < king && king < hRook);
    const std::string placement = lower(rank) + "/pppppppp/8/8/8/8/PPPPPPPP/" + rank;
    const std::string files = {static_cast<char>('A' + hRook), static_cast<char>('A' + aRook),
                               static_cast<char>('a' + hRook), static_cast<char>('a' + aRook)};
    std::array<castlingLayout, 2> layouts{};
    int form = 0;
    for (const std::string& rights : {std::string("KQkq"), files}) {
      char board[64];
      move lastMove{};
      char side = 'W';
      readCastlingAsChess960(1);
      ASSERT_EQ(setUpPosition((placement + " w " + rights + " - 0 1").c_str(), board, &lastMove, &side), 1);
      readCastlingAsChess960(0);
      EXPECT_EQ(lastMove.castle[0] + lastMove.castle[1] + lastMove.castle[2] + lastMove.castle[3], 4);
      // Sixteen pawn moves, a knight's jumps to the third rank (one from a
      // corner), and castling only where king and rook swap (king d1 with
      // the rook on c1, king f1 with the rook on g1); the reply mirrors it.
      std::uint64_t first = 16 + (king == 3 && aRook == 2) + (king == 5 && hRook == 6);
      for (int file = 0; file < 8; ++file) {
        if (rank[file] == 'N') first += (file > 0) + (file < 7);
      }
      EXPECT_EQ(perft(board, lastMove, side, 2, findKings(board)), first * first);
      layouts[form++] = currentCastling();
    }
    for (const castlingLayout& layout : layouts) {
      EXPECT_EQ(layout.kingFile[0], king);
      EXPECT_EQ(layout.kingFile[1], king);
      EXPECT_EQ(layout.rookFile[0], aRook);
      EXPECT_EQ(layout.rookFile[1], hRook);
      EXPECT_EQ(layout.rookFile[3], hRook);
      // The other pieces may stand anywhere: only the castling pieces count.
      EXPECT_EQ(layout.shuffled, !(king == 4 && aRook == 0 && hRook == 7));
    }
    usual += !layouts[0].shuffled;
  }
  // King on e and rooks on a and h: a bishop on b, d or f, one on c or g,
  // the queen on one of the three squares left.
  EXPECT_EQ(usual, 18);
  setCastlingLayout(usualCastling());
}

struct textCase {
  const char* name;
  const char* fen;
  castlingForm form;
  const char* sent;     // the move as a client sends it
  const char* written;  // the same move as the engine writes it in `form`
  const char* kingTo;   // where the king stands after it
};

// clang-format off
const textCase textCases[] = {
    {"UsualKingStep", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", CASTLE_AS_KING_STEP, "e1g1", "e1g1", "g1"},
    {"UsualKingTakesRook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", CASTLE_AS_KING_TAKES_ROOK, "e1h1", "e1h1", "g1"},
    {"UsualStepWrittenAsTakingTheRook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", CASTLE_AS_KING_TAKES_ROOK, "e1c1", "e1a1", "c1"},
    {"UsualLetters", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", CASTLE_AS_LETTERS, "O-O-O", "O-O-O", "c8"},
    {"UsualZeros", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", CASTLE_AS_LETTERS, "0-0", "O-O", "g8"},
    {"ShuffledTakesRook", "4k3/8/8/8/8/8/8/RK5R w HA - 0 1", CASTLE_AS_KING_TAKES_ROOK, "b1h1", "b1h1", "g1"},
    {"ShuffledLetters", "4k3/8/8/8/8/8/8/RK5R w HA - 0 1", CASTLE_AS_LETTERS, "O-O", "O-O", "g1"},
    // The king's step to g1 is no move of its own here: it castles.
    {"ShuffledLandingSquare", "4k3/8/8/8/8/8/8/RK5R w HA - 0 1", CASTLE_AS_KING_STEP, "b1g1", "b1g1", "g1"},
    // The king's step to c1 is a move of its own: it stays one.
    {"ShuffledStepThatIsAMove", "4k3/8/8/8/8/8/8/RK5R w HA - 0 1", CASTLE_AS_KING_TAKES_ROOK, "b1c1", "b1c1", "c1"},
    {"ShuffledKingStays", "4k3/8/8/8/8/8/8/6KR w H - 0 1", CASTLE_AS_KING_TAKES_ROOK, "g1h1", "g1h1", "g1"},
    {"ShuffledKingAndRookSwap", "4k3/8/8/8/8/8/8/5KR1 w G - 0 1", CASTLE_AS_KING_TAKES_ROOK, "f1g1", "f1g1", "g1"},
};
// clang-format on

class CastlingText : public testing::TestWithParam<textCase> {};

TEST_P(CastlingText, IsReadAndWrittenInTheClientsForm) {
  const textCase& c = GetParam();
  gameRecord game;
  ASSERT_EQ(setUpGame(&game, c.fen), 1);
  setCastlingForm(c.form);
  move record{};
  ASSERT_EQ(readMove(&game, c.sent, 0, &record), 1);
  EXPECT_EQ(moveText(record, WITH_PROMOTION), c.written);
  playMove(&game, record);
  const int kingSquare = (c.kingTo[0] - 'a') * 8 + (c.kingTo[1] - '1');
  EXPECT_EQ(game.board[kingSquare], record.piece);
  setCastlingForm(CASTLE_AS_KING_STEP);
  setCastlingLayout(usualCastling());
}

INSTANTIATE_TEST_SUITE_P(Cases, CastlingText, testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CastlingText, TheKingSwapWithItsRookLeavesTheRookBesideIt) {
  gameRecord game;
  ASSERT_EQ(setUpGame(&game, "4k3/8/8/8/8/8/8/5KR1 w G - 0 1"), 1);
  move record{};
  ASSERT_EQ(readMove(&game, "f1g1", 0, &record), 1);
  playMove(&game, record);
  EXPECT_EQ(game.board[5 * 8], 'R');
  EXPECT_EQ(game.board[6 * 8], 'K');
  // Taken back, both stand where they started.
  ASSERT_EQ(takeBack(&game, 1), 1);
  EXPECT_EQ(game.board[5 * 8], 'K');
  EXPECT_EQ(game.board[6 * 8], 'R');
  setCastlingLayout(usualCastling());
}

}  // namespace
}  // namespace engine
