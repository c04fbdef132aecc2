// Move records, make and unmake, and their small companions.
#include "state/make_move.h"

#include <bit>

#include "state/board_scan.h"
#include "state/castling.h"
#include "state/material.h"

namespace engine {

namespace {

int absolute(int value) { return value < 0 ? -value : value; }

// castleLost is set just when the right was still held, so it records what this move took away,
// not what was already gone.
void clearRight(move& record, int right) {
  if (record.castle[right]) {
    record.castle[right] = 0;
    record.castleLost[right] = 1;
  }
}

}  // namespace

move makeMove(int fromFile, int fromRank, int toFile, int toRank, move lastMove, const char* board) {
  // In a shuffled layout a king that takes its own rook castles with it.
  const char piece = board[fromFile * 8 + fromRank], target = board[toFile * 8 + toRank];
  if (((piece == 'K' && target == 'R') || (piece == 'k' && target == 'r')) && currentCastling().shuffled) {
    const int right = castleRight(piece == 'K', toFile > fromFile);
    if (currentCastling().rookFile[right] == toFile) return castleRecord(right, lastMove);
  }
  return recordOnBase(recordBase(lastMove), fromFile, fromRank, toFile, toRank, piece, target);
}

move makeMoveFromCompact(int compactMove, move lastMove, const char* board) {
  // Going through unsigned makes the top byte shift down without a sign. 0x04010403 unpacks to
  // file 4, rank 1, file 4, rank 3, which is e2 to e4.
  const unsigned packed = static_cast<unsigned>(compactMove);
  return makeMove(static_cast<int>(packed >> 24), static_cast<int>((packed >> 16) & 0xFF),
                  static_cast<int>((packed >> 8) & 0xFF), static_cast<int>(packed & 0xFF), lastMove, board);
}

void clearCastlingForMove(move& record, char piece, char target, int fromFile, int fromRank, int toFile, int toRank) {
  const int* rooks = currentCastling().rookSquare;
  const int from = fromFile * 8 + fromRank, to = toFile * 8 + toRank;
  // 1. The moving piece: a king loses both rights, a rook the right of its square.
  if (piece == 'K') {
    clearRight(record, 0);
    clearRight(record, 1);
  } else if (piece == 'k') {
    clearRight(record, 2);
    clearRight(record, 3);
  } else if (piece == 'R' && from == rooks[0]) {
    clearRight(record, 0);
  } else if (piece == 'R' && from == rooks[1]) {
    clearRight(record, 1);
  } else if (piece == 'r' && from == rooks[2]) {
    clearRight(record, 2);
  } else if (piece == 'r' && from == rooks[3]) {
    clearRight(record, 3);
  }
  // 2. A rook captured on its square takes its right with it.
  if (target == 'R' && to == rooks[0]) clearRight(record, 0);
  if (target == 'R' && to == rooks[1]) clearRight(record, 1);
  if (target == 'r' && to == rooks[2]) clearRight(record, 2);
  if (target == 'r' && to == rooks[3]) clearRight(record, 3);
}

// One byte per coordinate, origin file highest. For e2 to e4: 4 * 256 + 1 = 1025, then 1025 * 256
// + 4 = 262404, then 262404 * 256 + 3 = 67175427.
int makeCompactMove(int fromFile, int fromRank, int toFile, int toRank) {
  return ((fromFile * 256 + fromRank) * 256 + toFile) * 256 + toRank;
}

// Equals the low 16 bits of makeCompactMove for the same move: a move to e4 gives 4 * 256 + 3 =
// 1027, whatever its origin.
int makeCompactMoveTarget(int /*fromFile*/, int /*fromRank*/, int toFile, int toRank) { return toFile * 256 + toRank; }

void executeMove(char* board, move record, evalData* data) {
  const int from = record.fromFile * 8 + record.fromRank;
  const int to = record.toFile * 8 + record.toRank;
  const char piece = board[from];
  const char target = board[to];

  // 1. Move the piece; a pawn on its last rank becomes the record's choice.
  const int promotion = promotes(piece, record.toRank);
  const char placed = promotion ? promotedPiece(piece, record.promotion) : piece;
  board[from] = '-';
  board[to] = placed;

  // 2. Castling moves the rook too. A marked castling move of a shuffled
  // layout may land the king where its rook stood, or the rook where the
  // king stood; it captures nothing, so the summary needs only the king.
  if (piece == 'K' || piece == 'k') {
    if (record.castling) [[unlikely]] {
      const int rookFrom = (record.castling - 1) * 8 + record.toRank;
      if (rookFrom != to) board[rookFrom] = '-';
      board[castleRookLanding(rightOfCastle(record)) * 8 + record.toRank] = piece == 'K' ? 'R' : 'r';
      if (!data) return;
      data->placement += positionalValue(record.toFile, record.toRank, piece, data->gamestate) -
                         positionalValue(record.fromFile, record.fromRank, piece, data->gamestate);
      if (piece == 'K') {
        data->whiteKingFile = record.toFile;
      } else {
        data->blackKingFile = record.toFile;
      }
      return;
    }
    const castlingRook castling = castlingRookOf(piece, from, record.toFile);
    if (castling.rook != '-') {
      board[castling.from] = '-';
      board[castling.to] = castling.rook;
    }
  }

  // 3. En passant removes the pawn beside the origin.
  if (record.enPassant) board[record.toFile * 8 + (piece == 'P' ? 4 : 3)] = '-';

  if (!data) return;

  // 4. The summary, by differences. gamestate never changes within a search.
  const int g = data->gamestate;
  // A promotion keeps the pawn's placement score on the promotion square.
  data->placement += positionalValue(record.toFile, record.toRank, piece, g) -
                     positionalValue(record.fromFile, record.fromRank, piece, g);
  if (piece == 'K') {
    data->whiteKingFile = record.toFile;
    data->whiteKingRank = record.toRank;
  } else if (piece == 'k') {
    data->blackKingFile = record.toFile;
    data->blackKingRank = record.toRank;
  }
  if (record.enPassant) {
    if (piece == 'P') {
      --data->blackPawns;
      data->placement -= positionalValue(record.toFile, 4, 'p', g);
      data->material += 1000;
    } else {
      --data->whitePawns;
      data->placement -= positionalValue(record.toFile, 3, 'P', g);
      data->material -= 1000;
    }
  } else if (target != '-') {
    const int value = pieceValue(target);
    data->placement -= positionalValue(record.toFile, record.toRank, target, g);
    if (target == 'P') --data->whitePawns;
    if (target == 'p') --data->blackPawns;
    if (target == 'B' || target == 'b') {
      if ((record.toFile + record.toRank) % 2) --data->lightBishops;
      else --data->darkBishops;
    }
    data->material -= value;
    if (absolute(value) > 1000) data->nonPawnMaterial -= absolute(value);
  }
  if (promotion) {
    // The bishop counts ignore promotions, also to a bishop.
    const int gained = pieceValue(placed);
    data->material += gained - pieceValue(piece);
    data->nonPawnMaterial += absolute(gained);
    if (gained > 1000) --data->whitePawns;
    if (gained < -1000) --data->blackPawns;
  }
}

void executeMove(char* board, move record) { executeMove(board, record, nullptr); }

void undoMove(char* board, move record, evalData* data) {
  const int from = record.fromFile * 8 + record.fromRank;
  const int to = record.toFile * 8 + record.toRank;
  const char standing = board[to];
  const char piece = record.piece;
  const char target = record.captured;

  // 1. Piece and captured piece back.
  board[from] = piece;
  board[to] = target;

  // 2. The en passant pawn or the castling rook back.
  if (record.enPassant) {
    if (piece == 'P') board[record.toFile * 8 + 4] = 'p';
    else if (piece == 'p') board[record.toFile * 8 + 3] = 'P';
    // A record that no pawn made puts nothing back but the piece it moved.
  } else if ((piece == 'K' || piece == 'k') && record.castling) [[unlikely]] {
    // The rook home, then the king, whichever of their squares the other took.
    const int rookTo = castleRookLanding(rightOfCastle(record)) * 8 + record.toRank;
    if (rookTo != from) board[rookTo] = '-';
    board[(record.castling - 1) * 8 + record.toRank] = piece == 'K' ? 'R' : 'r';
    board[from] = piece;
  } else if (const castlingRook castling = castlingRookOf(piece, from, record.toFile); castling.rook != '-') {
    board[castling.to] = '-';
    board[castling.from] = castling.rook;
  }

  if (!data) return;

  // 3. The summary, reversing executeMove.
  const int g = data->gamestate;
  data->placement += positionalValue(record.fromFile, record.fromRank, piece, g) -
                     positionalValue(record.toFile, record.toRank, piece, g);
  if (piece == 'K') {
    data->whiteKingFile = record.fromFile;
    data->whiteKingRank = record.fromRank;
  } else if (piece == 'k') {
    data->blackKingFile = record.fromFile;
    data->blackKingRank = record.fromRank;
  }
  if (standing != piece) {
    const int promoted = pieceValue(standing);
    data->material += pieceValue(piece) - promoted;
    if (promoted < -1000) {
      data->nonPawnMaterial -= absolute(promoted);
      ++data->blackPawns;
    }
    if (promoted > 1000) {
      data->nonPawnMaterial -= promoted;
      ++data->whitePawns;
    }
  }
  if (record.enPassant) {
    if (piece == 'P') {
      ++data->blackPawns;
      data->placement += positionalValue(record.toFile, 4, 'p', g);
      data->material -= 1000;
    } else {
      ++data->whitePawns;
      data->placement += positionalValue(record.toFile, 3, 'P', g);
      data->material += 1000;
    }
  } else if (target != '-') {
    const int value = pieceValue(target);
    data->placement += positionalValue(record.toFile, record.toRank, target, g);
    if (target == 'P') ++data->whitePawns;
    if (target == 'p') ++data->blackPawns;
    if (target == 'B' || target == 'b') {
      if ((record.toFile + record.toRank) % 2) ++data->lightBishops;
      else ++data->darkBishops;
    }
    data->material += value;
    if (absolute(value) > 1000) data->nonPawnMaterial += absolute(value);
  }
}

void undoMove(char* board, move record) { undoMove(board, record, nullptr); }

// Reads the pawn from its target square, so the double step must already be on the board. It looks
// for an enemy pawn beside it and does not ask whether capturing would expose the king.
int isEnPassantAvailable(const char* board, int fromFile, int fromRank, int toFile, int toRank) {
  const char pawn = board[toFile * 8 + toRank];
  char capturer;
  if (pawn == 'P' && fromRank == 1 && toRank == 3) capturer = 'p';
  else if (pawn == 'p' && fromRank == 6 && toRank == 4) capturer = 'P';
  else return 0;
  // The file tests keep the index on the board for pawns on files a and h. After e2 to e4, squares
  // 27 (d4) and 43 (f4) are searched for 'p'.
  if (fromFile > 0 && board[(fromFile - 1) * 8 + toRank] == capturer) return 1;
  if (fromFile < 7 && board[(fromFile + 1) * 8 + toRank] == capturer) return 1;
  return 0;
}

// Turn 1 gives back the named colour and -1 the other one: (-1, 'B') is 'W' and (-1, 'W') is 'B'.
char sideToPlay(int turn, char colour) {
  return (turn == 1 && colour == 'W') || (turn == -1 && colour == 'B') ? 'W' : 'B';
}

kingSquares findKings(const char* board) {
  kingSquares kings{};
  // File-major order: the last king of a colour is the highest bit.
  if (const std::uint64_t white = squaresWith(board, 'K')) {
    // A king on e1 sets bit 32, which leaves 31 leading zeros: 63 - 31 = 32, so file 4 and rank 0.
    // The test for zero matters, since an empty set has 64 leading zeros and would give -1; a
    // missing king keeps its initial squares.
    const int square = 63 - std::countl_zero(white);
    kings.whiteKingFile = square / 8;
    kings.whiteKingRank = square % 8;
  }
  if (const std::uint64_t black = squaresWith(board, 'k')) {
    const int square = 63 - std::countl_zero(black);
    kings.blackKingFile = square / 8;
    kings.blackKingRank = square % 8;
  }
  return kings;
}

}  // namespace engine
