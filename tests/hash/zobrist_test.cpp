// Zobrist keys: the filled tables, the key of a position from scratch, and
// the key carried along move by move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "hash/zobrist.h"
#include "state/make_move.h"
#include "state/position.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::moveFromText;
using testing_support::setup;
using testing_support::setupFromFen;

// Table layout: kind * 128 + colour * 64 + square, kinds pawn 0 .. king 5,
// colour 0 for White.
struct pieceIndex {
  char piece;
  int kind;
  int colour;
};
// clang-format off
const pieceIndex kPieceIndices[] = {
    {'P', 0, 0}, {'N', 1, 0}, {'B', 2, 0}, {'R', 3, 0}, {'Q', 4, 0}, {'K', 5, 0},
    {'p', 0, 1}, {'n', 1, 1}, {'b', 2, 1}, {'r', 3, 1}, {'q', 4, 1}, {'k', 5, 1},
};
// clang-format on

std::uint64_t tableKey(char piece, int square) {
  // The scan turns a piece letter into a table index: 'n' on square 10 gives 1 * 128 + 1 * 64 + 10
  // = 202. The square must lie in 0..63, or the index runs into the next colour or kind.
  for (const pieceIndex& p : kPieceIndices) {
    if (p.piece == piece) return zobrist[p.kind * 128 + p.colour * 64 + square];
  }
  // An empty square '-' has no row. Zero leaves an XOR unchanged, so a caller can fold in a whole
  // board without testing for empty squares.
  return 0;
}

char otherSide(char side) { return side == 'W' ? 'B' : 'W'; }

// Returns a copy of the piece, colour and castling keys, so a test may sort it without disturbing
// the tables themselves.
std::vector<std::uint64_t> allKeys() {
  std::vector<std::uint64_t> keys(zobrist.begin(), zobrist.end());
  keys.push_back(zobristColor);
  keys.insert(keys.end(), zobristCastle.begin(), zobristCastle.end());
  return keys;
}

TEST(ZobristTables, SevenHundredSeventyThreeKeysAllDistinctAndNonZero) {
  std::vector<std::uint64_t> keys = allKeys();
  // 768 piece keys (6 kinds * 2 colours * 64 squares), 1 colour key and 4 castling keys.
  ASSERT_EQ(keys.size(), 773u);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), std::uint64_t{0}), 0);
  std::sort(keys.begin(), keys.end());
  const auto repeated = std::adjacent_find(keys.begin(), keys.end());
  EXPECT_EQ(repeated, keys.end()) << "key " << (repeated == keys.end() ? 0 : *repeated) << " is stored twice";
}

TEST(ZobristTables, EveryStoredKeyIsRejectedAsNotUnique) {
  for (std::uint64_t key : allKeys()) EXPECT_EQ(isZobristUnique(key), 0) << key;
}

TEST(ZobristTables, AKeyNotStoredIsUnique) {
  std::vector<std::uint64_t> keys = allKeys();
  std::sort(keys.begin(), keys.end());
  // Counts up from 1 to the first value missing from the sorted keys. With 773 keys stored, at
  // most 773 increments are needed, so the loop must end.
  std::uint64_t fresh = 1;
  while (std::binary_search(keys.begin(), keys.end(), fresh)) ++fresh;
  EXPECT_EQ(isZobristUnique(fresh), 1);
  // A filled table holds no zero key.
  EXPECT_EQ(isZobristUnique(0), 1);
}

// The second argument is the file and the third the rank, since squares are numbered file * 8 +
// rank: square 10 is file 1, rank 2, or b3.
TEST(GetZobrist, PieceKeysFollowTheTableLayout) {
  for (const pieceIndex& p : kPieceIndices) {
    for (int square = 0; square < 64; ++square) {
      EXPECT_EQ(getZobrist(p.piece, square / 8, square % 8), zobrist[p.kind * 128 + p.colour * 64 + square])
          << p.piece << " on square " << square;
    }
  }
}

TEST(GetZobrist, AnythingButAPieceLetterHasKeyZero) {
  for (char c : std::string("-xXaAzZ1 .*")) {
    for (int square = 0; square < 64; ++square) {
      EXPECT_EQ(getZobrist(c, square / 8, square % 8), 0u) << "'" << c << "' on square " << square;
    }
  }
  // Tested apart because a std::string built from a literal stops at the first zero byte.
  EXPECT_EQ(getZobrist('\0', 4, 4), 0u);
}

TEST(GenerateHashKey, EmptyBoardIsZeroWithWhiteToMoveAndTheColourKeyWithBlack) {
  char board[64];
  std::memset(board, '-', sizeof board);
  move noRights{};
  EXPECT_EQ(generateHashKey(board, noRights, 'W'), 0u);
  EXPECT_EQ(generateHashKey(board, noRights, 'B'), zobristColor);
}

// castle[i] switches in zobristCastle[i]. The rights come from the move record and not from the
// board, so they count even with no king or rook on it.
TEST(GenerateHashKey, CastlingRightsAddTheirOwnKeys) {
  char board[64];
  std::memset(board, '-', sizeof board);
  move rights{};
  rights.castle[1] = 1;
  rights.castle[2] = 1;
  EXPECT_EQ(generateHashKey(board, rights, 'W'), zobristCastle[1] ^ zobristCastle[2]);
}

TEST(GenerateHashKey, InitialPositionIsItsPiecesAndAllFourRights) {
  char board[64];
  move lastMove;
  initialize(board, &lastMove);
  // Rank 1 comes first, the reverse of FEN order, so the row index equals the rank used in the
  // square number.
  const char* ranks[8] = {"RNBQKBNR", "PPPPPPPP", "--------", "--------",
                          "--------", "--------", "pppppppp", "rnbqkbnr"};
  std::uint64_t expected = 0;
  for (int rank = 0; rank < 8; ++rank) {
    // The text is read rank by rank while squares are numbered file first: White's king at
    // ranks[0][4] is square 4 * 8 + 0 = 32. The order of the XORs does not matter.
    for (int file = 0; file < 8; ++file) expected ^= tableKey(ranks[rank][file], file * 8 + rank);
  }
  for (std::uint64_t key : zobristCastle) expected ^= key;
  EXPECT_EQ(generateHashKey(board, lastMove, 'W'), expected);
  EXPECT_EQ(generateHashKey(board, lastMove, 'B'), expected ^ zobristColor);
}

// XORing a key twice removes it. Four half-moves put the knight keys in and out again and toggle
// the colour key an even number of times, so the start key must return.
TEST(ModifyHashKey, KnightsOutAndBackGiveTheStartKeyAgain) {
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const std::uint64_t start = generateHashKey(s.board, s.lastMove, 'W');
  std::uint64_t key = start;
  char side = 'W';
  for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
    const move m = moveFromText(text, s);
    key = modifyHashKey(key, m);
    executeMove(s.board, m);
    s.lastMove = m;
    side = otherSide(side);
    // Until the last move at least one knight is away from home, so a key equal to the start would
    // mean a lost update.
    if (std::string(text) != "f6g8") {
      EXPECT_NE(key, start) << "after " << text;
    }
  }
  EXPECT_EQ(key, start);
  EXPECT_EQ(generateHashKey(s.board, s.lastMove, side), start);
}

// One move of each kind: the key carried by modifyHashKey must equal the key
// of the new position computed from scratch.
struct KeyUpdateCase {
  // Also becomes the suffix of the test name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  const char* fen;
  const char* moveText;  // with an optional promotion letter
};
void PrintTo(const KeyUpdateCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const KeyUpdateCase kKeyUpdateCases[] = {
    {"QuietKnightMove", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3"},
    {"PawnDoubleStep", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4"},
    {"PawnCapture", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5"},
    {"BlackQueenTakesPawn", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 3", "h4h2"},
    {"WhiteEnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6"},
    {"BlackEnPassant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3"},
    {"WhiteCastlesKingside", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1"},
    {"WhiteCastlesQueenside", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1"},
    {"BlackCastlesKingside", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8"},
    {"BlackCastlesQueenside", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8"},
    {"WhitePromotesToQueen", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q"},
    {"WhitePromotesToRook", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8r"},
    {"WhitePromotesToBishop", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8b"},
    {"WhitePromotesToKnight", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n"},
    {"WhiteCapturePromotesToQueen", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q"},
    {"WhiteCapturePromotesToRook", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r"},
    {"WhiteCapturePromotesToBishop", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8b"},
    {"WhiteCapturePromotesToKnight", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n"},
    {"BlackPromotesToQueen", "4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2a1q"},
    {"BlackPromotesToKnight", "4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2a1n"},
    {"BlackCapturePromotesToRook", "4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2b1r"},
    {"BlackCapturePromotesToBishop", "4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2b1b"},
    {"WhiteKingStepDropsBothRights", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2"},
    {"BlackKingStepDropsBothRights", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8d8"},
    {"WhiteRookLeavesH1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h5"},
    {"BlackRookLeavesA8", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a3"},
    {"RookTakesRookInTheCorner", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8"},
    {"BishopTakesRookOnH1", "r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1", "g2h1"},
};
// clang-format on

class ModifyHashKeyPerMoveKind : public testing::TestWithParam<KeyUpdateCase> {};

// modifyHashKey gets just the old key and the move, so the move record itself must tell what was
// captured or promoted and which castling rights remain.
TEST_P(ModifyHashKeyPerMoveKind, MatchesTheKeyFromScratch) {
  const KeyUpdateCase& c = GetParam();
  setup s = setupFromFen(c.fen);
  const std::uint64_t before = generateHashKey(s.board, s.lastMove, s.side);
  const move m = moveFromText(c.moveText, s);
  executeMove(s.board, m);
  // s.side still names the mover, so the new position needs the other side. m doubles as its last
  // move and supplies the rights.
  EXPECT_EQ(modifyHashKey(before, m), generateHashKey(s.board, m, otherSide(s.side)));
  EXPECT_NE(modifyHashKey(before, m), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModifyHashKeyPerMoveKind, testing::ValuesIn(kKeyUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lower-case 'n' gives a key of its own, while 'N' and 'R' give the queen's. The carried key and
// the executed board have to agree on this, or the key would drift away from the position.
TEST(ModifyHashKey, PromotionByteXOrUpperCaseIsHashedAsAQueen) {
  setup s = setupFromFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  const std::uint64_t before = generateHashKey(s.board, s.lastMove, 'W');
  const std::uint64_t queen = modifyHashKey(before, moveFromText("a7a8q", s));
  EXPECT_NE(modifyHashKey(before, moveFromText("a7a8n", s)), queen);
  for (const char* text : {"a7a8X", "a7a8Q", "a7a8N", "a7a8R"}) {
    const move m = moveFromText(text, s);
    EXPECT_EQ(modifyHashKey(before, m), queen) << text;
    executeMove(s.board, m);
    EXPECT_EQ(generateHashKey(s.board, m, 'B'), queen) << text;
    // The next text is read against the same starting position, so the pawn goes back to a7 first.
    undoMove(s.board, m);
  }
}

}  // namespace
}  // namespace engine
