// The castling layout of the game being played.
#include "state/castling.h"

#include "state/make_move.h"

namespace engine {

// Holds the one castling layout in force and builds new ones. makeCastlingLayout starts from
// usualCastling and overrides the files it is given; setCastlingLayout puts a layout in force, and
// castleRecord reads the king and rook files from it.
castlingLayout activeCastlingLayout = usualCastling();

castlingLayout usualCastling() {
  castlingLayout layout{};
  layout.kingFile[0] = layout.kingFile[1] = 4;
  for (int right = 0; right < 4; ++right) {
    layout.rookFile[right] = right % 2 ? 7 : 0;
    layout.rookSquare[right] = layout.rookFile[right] * 8 + (right < 2 ? 0 : 7);
  }
  layout.shuffled = 0;
  return layout;
}

castlingLayout makeCastlingLayout(const int kingFile[2], const int rookFile[4], const std::int8_t held[4]) {
  castlingLayout layout = usualCastling();
  for (int colour = 0; colour < 2; ++colour) {
    if (kingFile[colour] >= 0) layout.kingFile[colour] = kingFile[colour];
  }
  for (int right = 0; right < 4; ++right) {
    if (rookFile[right] >= 0) layout.rookFile[right] = rookFile[right];
    layout.rookSquare[right] = layout.rookFile[right] * 8 + (right < 2 ? 0 : 7);
    // A right that is not held cannot mark the layout: a king on f whose colour holds no right
    // leaves shuffled at 0.
    if (held[right] && (layout.kingFile[right / 2] != 4 || layout.rookFile[right] != (right % 2 ? 7 : 0))) {
      layout.shuffled = 1;
    }
  }
  return layout;
}

void setCastlingLayout(const castlingLayout& layout) {
  if (layout == activeCastlingLayout) return;
  activeCastlingLayout = layout;
}

move castleRecord(int right, const move& lastMove) {
  const int white = right < 2, rank = white ? 0 : 7;
  move record = recordBase(lastMove);
  record.fromFile = activeCastlingLayout.kingFile[right / 2];
  record.fromRank = record.toRank = rank;
  record.toFile = castleKingLanding(right);
  record.piece = white ? 'K' : 'k';
  record.captured = '-';
  record.promotion = 'X';
  // Stored one up so that 0 can mean no marked castling: an a-file rook gives 1, and executeMove
  // subtracts it again.
  record.castling = static_cast<char>(activeCastlingLayout.rookFile[right] + 1);
  // The king's letter alone clears both rights; the empty target leaves the destination unused.
  clearCastlingForMove(record, record.piece, '-', record.fromFile, rank, record.fromFile, rank);
  return record;
}

}  // namespace engine
