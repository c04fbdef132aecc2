// Castling moves as clients write them.
#include "session/castling_text.h"

#include <cstdio>
#include <cstring>

#include "rules/legality.h"
#include "session/setup_position.h"
#include "session/text.h"
#include "state/castling.h"
#include "state/make_move.h"

namespace engine {

namespace {

castlingForm form = CASTLE_AS_KING_STEP;

int isKing(char c) { return c == 'K' || c == 'k'; }

// The side of the king that `record` castles to: 1 the h side, 0 the a side.
int castlesToHSide(const move& record) { return record.toFile == castleKingLanding(1); }

int rookFileOf(const move& record) {
  if (record.castling) return record.castling - 1;
  return castlesToHSide(record) ? 7 : 0;
}

// The castling record of `right` in the position: marked in a shuffled
// layout, the king's two-square step in the usual one.
move castlingWith(int right, const move& lastMove, const char* board) {
  if (currentCastling().shuffled) return castleRecord(right, lastMove);
  const int rank = right < 2 ? 0 : 7;
  return makeMove(4, rank, castleKingLanding(right), rank, lastMove, board);
}

}  // namespace

void setCastlingForm(castlingForm next) { form = next; }

void playChess960(int on, castlingForm next) {
  readCastlingAsChess960(on);
  form = on ? next : CASTLE_AS_KING_STEP;
}

castlingForm currentCastlingForm() { return form; }

int isCastling(const move& record) {
  if (record.castling) return 1;
  const int homeRank = record.piece == 'K' ? 0 : 7;
  return isKing(record.piece) && !currentCastling().shuffled && record.fromFile == 4 && record.fromRank == homeRank &&
         record.toRank == homeRank && (record.toFile == 2 || record.toFile == 6);
}

int writeCastling(char* out, const move& record) {
  if (form == CASTLE_AS_KING_STEP || !isCastling(record)) return 0;
  if (form == CASTLE_AS_LETTERS) {
    return std::snprintf(out, MOVE_TEXT_SIZE, "%s", castlesToHSide(record) ? "O-O" : "O-O-O");
  }
  return std::snprintf(out, MOVE_TEXT_SIZE, "%c%d%c%d", 'a' + record.fromFile, record.fromRank + 1,
                       'a' + rookFileOf(record), record.fromRank + 1);
}

int readCastlingLetters(const char* text, const char* board, const move& lastMove, move* candidate) {
  int hSide;
  if (std::strncmp(text, "O-O-O", 5) == 0 || std::strncmp(text, "0-0-0", 5) == 0) {
    hSide = 0;
  } else if (std::strncmp(text, "O-O", 3) == 0 || std::strncmp(text, "0-0", 3) == 0) {
    hSide = 1;
  } else {
    return 0;
  }
  const int white = !isWhitePiece(board[lastMove.toFile * 8 + lastMove.toRank]);
  *candidate = castlingWith(castleRight(white, hSide), lastMove, board);
  return 1;
}

move castlingMeant(const move& candidate, char* board, const move& lastMove) {
  const int from = candidate.fromFile * 8 + candidate.fromRank, to = candidate.toFile * 8 + candidate.toRank;
  const char piece = board[from], target = board[to];
  if (candidate.castling || !isKing(piece) || candidate.fromRank != candidate.toRank ||
      candidate.fromRank != (piece == 'K' ? 0 : 7)) {
    return candidate;
  }
  const int white = piece == 'K';
  const castlingLayout& layout = currentCastling();
  // The king taking its own rook, in the usual layout: the two-square step.
  if (!layout.shuffled && target == (white ? 'R' : 'r') && candidate.fromFile == 4 &&
      (candidate.toFile == 0 || candidate.toFile == 7)) {
    return castlingWith(castleRight(white, candidate.toFile == 7), lastMove, board);
  }
  // The king's step to a landing square, when the step itself is no move.
  if (layout.shuffled && (candidate.toFile == 2 || candidate.toFile == 6) &&
      candidate.fromFile == layout.kingFile[white ? 0 : 1] && !isLegal(candidate, board, lastMove)) {
    const move castle = castleRecord(castleRight(white, candidate.toFile == 6), lastMove);
    if (isLegal(castle, board, lastMove)) return castle;
  }
  return candidate;
}

}  // namespace engine
