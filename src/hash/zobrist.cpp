// Filling the Zobrist tables and computing keys from scratch or by update.
#include "hash/zobrist.h"

#include "state/castling.h"
#include "state/make_move.h"

namespace engine {

namespace {

std::array<std::uint64_t, 768> pieceKeys{};
std::uint64_t colorKey = 0;
std::array<std::uint64_t, 4> castleKeys{};

}  // namespace

const std::array<std::uint64_t, 768>& zobrist = pieceKeys;
const std::uint64_t& zobristColor = colorKey;
const std::array<std::uint64_t, 4>& zobristCastle = castleKeys;

std::uint64_t rand64(randomSource& random) {
  std::uint64_t key = 0;
  for (int shift = 0; shift <= 60; shift += 15) {
    key ^= static_cast<std::uint64_t>(random.next()) << shift;
  }
  return key;
}

int isZobristUnique(std::uint64_t key) {
  for (std::uint64_t stored : pieceKeys) {
    if (stored == key) return 0;
  }
  if (colorKey == key) return 0;
  for (std::uint64_t stored : castleKeys) {
    if (stored == key) return 0;
  }
  return 1;
}

std::uint64_t getUniqueZobrist(randomSource& random) {
  for (;;) {
    const std::uint64_t key = rand64(random);
    if (isZobristUnique(key)) return key;
  }
}

void fillZobrist(randomSource& random) {
  pieceKeys.fill(0);
  colorKey = 0;
  castleKeys.fill(0);
  for (std::uint64_t& key : pieceKeys) key = getUniqueZobrist(random);
  colorKey = getUniqueZobrist(random);
  for (std::uint64_t& key : castleKeys) key = getUniqueZobrist(random);
}

namespace {

// Where a board character's 64 keys start in the table, -1 for anything
// that is no piece letter: every key update asks three times.
constexpr std::array<short, 256> keyRows = [] {
  std::array<short, 256> rows{};
  for (int c = 0; c < 256; ++c) {
    const int kind = pieceKind(static_cast<char>(c));
    rows[c] = static_cast<short>(kind < 0 ? -1 : kind * 128 + (c >= 'a' ? 64 : 0));
  }
  return rows;
}();

}  // namespace

std::uint64_t getZobrist(char piece, int file, int rank) {
  const int row = keyRows[static_cast<unsigned char>(piece)];
  return row < 0 ? 0 : pieceKeys[row + file * 8 + rank];
}

std::uint64_t generateHashKey(const char* board, move lastMove, char side) {
  std::uint64_t key = 0;
  for (int square = 0; square < 64; ++square) key ^= getZobrist(board[square], square / 8, square % 8);
  if (side == 'B') key ^= colorKey;
  for (int i = 0; i < 4; ++i) {
    if (lastMove.castle[i]) key ^= castleKeys[i];
  }
  return key;
}

namespace {

// A marked castling move: king and rook from their squares to theirs.
[[gnu::cold, gnu::noinline]] std::uint64_t castleKey(std::uint64_t hashKey, const move& record) {
  const char piece = record.piece, rook = piece == 'K' ? 'R' : 'r';
  const int rank = record.fromRank;
  std::uint64_t key = hashKey ^ colorKey;
  key ^= getZobrist(piece, record.fromFile, rank) ^ getZobrist(piece, record.toFile, rank);
  key ^= getZobrist(rook, record.castling - 1, rank) ^ getZobrist(rook, castleRookLanding(rightOfCastle(record)), rank);
  for (int i = 0; i < 4; ++i) {
    if (record.castleLost[i]) key ^= castleKeys[i];
  }
  return key;
}

}  // namespace

std::uint64_t modifyHashKey(std::uint64_t hashKey, move record) {
  const char piece = record.piece;
  if (record.castling) [[unlikely]]
    return castleKey(hashKey, record);
  const int f = record.fromFile, r = record.fromRank, F = record.toFile, R = record.toRank;
  std::uint64_t key = hashKey;
  // 1. The piece leaves its origin.
  key ^= getZobrist(piece, f, r);
  // 2. A captured piece leaves the target.
  key ^= getZobrist(record.captured, F, R);
  // 3. The pawn taken en passant.
  if (record.enPassant) {
    if (R == 5) key ^= getZobrist('p', F, 4);
    else if (R == 2) key ^= getZobrist('P', F, 3);
  }
  // 4. The castling rook.
  const castlingRook castling = castlingRookOf(piece, f * 8 + r, F);
  if (castling.rook != '-') {
    key ^= getZobrist(castling.rook, castling.from / 8, castling.from % 8) ^
           getZobrist(castling.rook, castling.to / 8, castling.to % 8);
  }
  // 5. The piece that arrives, promoted as executeMove promotes it.
  key ^= getZobrist(promotes(piece, R) ? promotedPiece(piece, record.promotion) : piece, F, R);
  // 6. The other side is to move.
  key ^= colorKey;
  // 7. The rights this move took away.
  for (int i = 0; i < 4; ++i) {
    if (record.castleLost[i]) key ^= castleKeys[i];
  }
  return key;
}

}  // namespace engine
