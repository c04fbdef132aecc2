// Walking the move vectors of the side to move into the move stack.
#include "movegen/generate.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>

#include "movegen/move_stack.h"
#include "rules/check.h"
#include "rules/vector_legality.h"
#include "rules/vectors.h"
#include "state/board_scan.h"
#include "state/castling.h"
#include "state/make_move.h"

namespace engine {

namespace {

enum class walkKind { all, evasions, tactical, unordered };

// Row of the ordering table by captured piece (kings and empty squares
// count as nothing captured), column by moving piece.
constexpr int captureRow(char captured) {
  const int kind = pieceKind(captured);
  return kind < 0 || kind == 5 ? 0 : kind + 1;
}

constexpr int moverColumn(char piece) {
  const int kind = pieceKind(piece);
  return kind < 0 ? 5 : kind;
}

// clang-format off
constexpr int baseValues[6][6] = {
    {50, 0, 0, 0, 0, 0},
    {120, 100, 100, 100, 100, 100},
    {370, 220, 220, 220, 220, 220},
    {380, 230, 230, 230, 230, 230},
    {450, 350, 330, 300, 300, 300},
    {600, 500, 480, 420, 400, 400},
};
// clang-format on

// The base value by the letters of the captured and the moving piece: every
// move asks, so it is looked up rather than worked out.
constexpr std::array<unsigned char, 256> letterSlots = [] {
  std::array<unsigned char, 256> slots{};
  const char letters[] = "PNBRQKpnbrqk";
  for (int i = 0; i < 12; ++i) slots[static_cast<unsigned char>(letters[i])] = static_cast<unsigned char>(i + 1);
  return slots;
}();

constexpr std::array<std::array<short, 13>, 13> baseValueByLetter = [] {
  std::array<std::array<short, 13>, 13> table{};
  const char letters[] = "?PNBRQKpnbrqk";  // slot 0: anything else
  for (int captured = 0; captured < 13; ++captured) {
    for (int piece = 0; piece < 13; ++piece) {
      table[captured][piece] =
          static_cast<short>(baseValues[captureRow(letters[captured])][moverColumn(letters[piece])]);
    }
  }
  return table;
}();

int baseValue(char captured, char piece) {
  return baseValueByLetter[letterSlots[static_cast<unsigned char>(captured)]]
                          [letterSlots[static_cast<unsigned char>(piece)]];
}

// Centre bonus by target square: c3..f6, more for d4, e4, d5, e5.
constexpr std::array<unsigned char, 64> centreBonus = [] {
  std::array<unsigned char, 64> bonus{};
  for (int file = 2; file <= 5; ++file) {
    for (int rank = 2; rank <= 5; ++rank) {
      bonus[file * 8 + rank] = file >= 3 && file <= 4 && rank >= 3 && rank <= 4 ? 20 : 10;
    }
  }
  return bonus;
}();

// Tells the pieces of the side to move, by one unsigned comparison against
// that side's letter range; a side other than 'W' or 'B' has none.
struct sideTest {
  unsigned char first, span;
  sideTest(int white, int black)
      : first(white ? 'A' : 'a'), span(static_cast<unsigned char>(white || black ? 'Z' - 'A' + 1 : 0)) {}
  int owns(char c) const { return static_cast<unsigned char>(c - first) < span; }
};

std::uint64_t ownSquares(const char* board, sideTest own) { return squaresInRange(board, own.first, own.span); }

std::uint64_t emptySquares(const char* board) { return squaresWith(board, '-'); }

// What moveVal needs of the node, gathered once for all its moves.
struct orderingContext {
  int hashMove, recaptureSquare, turn;
  std::uint64_t pvTargets;  // target squares of the side's moves in the last principal variation
  const int* pvMoves;       // that line as compactMoves
  int pvCount;
};

orderingContext orderingFor(int hashMove, int recaptureSquare, int turn, const moveStack* stack) {
  orderingContext context{hashMove, recaptureSquare, turn, 0, nullptr, 0};
  if (!stack) return context;
  context.pvMoves = stack->PVlinecompact;
  context.pvCount = stack->PVline.moveCount < MAX_LINE ? stack->PVline.moveCount : MAX_LINE;
  for (int i = turn == 1 ? 0 : 1; i < context.pvCount; i += 2) {
    const unsigned compact = static_cast<unsigned>(context.pvMoves[i]);
    // A target off the board matches no move.
    if ((compact & 0xF8F8u) == 0) context.pvTargets |= std::uint64_t{1} << (((compact >> 8) & 7) * 8 + (compact & 7));
  }
  return context;
}

inline int valueOf(const orderingContext& context, const move& candidate, int compact) {
  if (compact == context.hashMove) return INT_MAX;
  int value = baseValue(candidate.captured, candidate.piece);
  if ((candidate.piece == 'K' || candidate.piece == 'k') &&
      ((candidate.fromFile == 4 && (candidate.toFile == 2 || candidate.toFile == 6)) || candidate.castling)) {
    value = 75;
  }
  const int target = (candidate.toFile * 8 + candidate.toRank) & 63;
  value += centreBonus[target];
  // The moves of the side to move in the last principal variation.
  if ((context.pvTargets >> target) & 1) {
    for (int i = context.turn == 1 ? 0 : 1; i < context.pvCount; i += 2) {
      if (context.pvMoves[i] == compact) {
        value += 110;
        break;
      }
    }
  }
  if (makeCompactMoveTarget(candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank) ==
      context.recaptureSquare) {
    value += 170;
  }
  return value;
}

inline int valueIn(const orderingContext& context, const move& candidate) {
  return valueOf(context, candidate,
                 makeCompactMove(candidate.fromFile, candidate.fromRank, candidate.toFile, candidate.toRank));
}

// What the walk must ask about a piece's moves depends on its kind; each
// kind gets a loop of its own with only its own tests. Pawns have the pawn
// rules, promotion and en passant; kings castle and are never spared the
// king-safety test; rooks may hold a castling right. Knights and kings
// step one square a node, so their nodes need no walk along a ray.
enum class pieceClass { pawn, king, rook, knight, slider };

// The shared walk for the side to move, White when `white` is 1. Returns
// the number of moves written.
template <walkKind kind, int white>
int walk(move lastMove, move* moveTop, int* sortTop, char* board, int* status, int hashMove, int recaptureSquare,
         kingSquares kings, int turn, moveStack* stack) {
  const char side = white ? 'W' : 'B';
  int written = 0;
  int hashMet = 0;
  const sideTest own{white, !white};
  const move base = recordBase(lastMove);
  const orderingContext ordering = kind == walkKind::tactical || kind == walkKind::unordered
                                       ? orderingContext{}
                                       : orderingFor(hashMove, recaptureSquare, turn, stack);
  // In check, a move of another piece that neither takes the checking piece
  // nor steps into its line leaves the king attacked: no test needed.
  std::uint64_t ending = ~std::uint64_t{0};
  if (kind == walkKind::evasions) {
    const int king =
        white ? kings.whiteKingFile * 8 + kings.whiteKingRank : kings.blackKingFile * 8 + kings.blackKingRank;
    if (king >= 0 && king < 64) ending = checkEndingSquares(king, board, !white);
  }
  const std::uint64_t ownPieces = ownSquares(board, own);
  // Quiescence wants captures: a piece that reaches no other piece on an
  // empty board has none, and is passed over unless it is a pawn that can
  // step onto the last two ranks.
  const std::uint64_t others = kind == walkKind::tactical ? ~(ownPieces | emptySquares(board)) : 0;

  // The moves of one piece; 1 when one of them captures a king.
  auto walkPiece = [&]<pieceClass cls>(int square, char piece) {
    constexpr bool pawnMoves = cls == pieceClass::pawn;
    constexpr bool holdsRights = cls == pieceClass::king || cls == pieceClass::rook;
    constexpr bool singleSteps = cls == pieceClass::king || cls == pieceClass::knight;
    const int promoting = pawnMoves && (white ? square % 8 >= 5 : square % 8 <= 2);
    if (kind == walkKind::tactical && !promoting) {
      const int vectors = vectorKind(piece);
      if (vectors >= 0 && !(vectorreach[vectors][square] & others)) return 0;
    }
    for (const moveVector* node = getMoveVector(piece, square / 8, square % 8); node; node = node->next) {
      if (kind == walkKind::tactical && !promoting && !(nodeReach(node) & others)) continue;
      const int count = singleSteps ? 1 : node->count;
      for (int i = 0; i < count; ++i) {
        const int* entry = node->coordinates[i];
        const char target = board[entry[2] * 8 + entry[3]];
        if (own.owns(target)) break;
        // Quiescence takes captures and pawn moves to the last two ranks only.
        if (kind == walkKind::tactical && target == '-' && (!pawnMoves || (white ? entry[3] < 6 : entry[3] > 1))) {
          continue;
        }
        // Built where it is kept; `written` moves past it only if it is.
        move& candidate = moveTop[written];
        writeRecordFor<pawnMoves, holdsRights>(candidate, base, entry[0], entry[1], entry[2], entry[3], piece, target);
        int allowed = 1;
        if (cls == pieceClass::pawn) {
          allowed = white ? isLegalPVector(candidate, board, lastMove) : isLegalpVector(candidate, board, lastMove);
        } else if (cls == pieceClass::king) {
          allowed = white ? isLegalKVector(candidate, board) : isLegalkVector(candidate, board);
        }
        if (allowed) {
          if (target == (white ? 'k' : 'K')) return 1;
          if (kind == walkKind::tactical) {
            sortTop[written++] = captureVal(candidate);
          } else if (kind == walkKind::unordered) {
            ++written;
          } else {
            int keep = 1;
            if (kind == walkKind::evasions) {
              const int spared = cls != pieceClass::king && !(pawnMoves && candidate.enPassant) &&
                                 !((ending >> (entry[2] * 8 + entry[3])) & 1);
              ++stack->nodes;  // the node count includes every king-safety probe, made or spared
              keep = !spared && !isMoveIntoCheck(board, candidate, side, kings);
            }
            if (keep) {
              const int value = valueIn(ordering, candidate);
              if (value == INT_MAX) {
                hashMet = 1;
              } else {
                sortTop[written++] = value;
              }
            }
          }
        }
        if (target != '-') break;
      }
    }
    // A shuffled layout's castling moves, which no vector holds; they come
    // after the king's steps, where the two-square steps stand in the usual
    // layout. Quiescence takes none.
    if (cls == pieceClass::king && kind != walkKind::tactical && currentCastling().shuffled) {
      for (int hSide = 0; hSide < 2; ++hSide) {
        const int right = castleRight(white, hSide);
        if (!lastMove.castle[right] || !shuffledCastleAllowed(right, board)) continue;
        move& candidate = moveTop[written];
        candidate = castleRecord(right, lastMove);
        if (kind == walkKind::unordered) {
          ++written;
          continue;
        }
        if (kind == walkKind::evasions) {
          ++stack->nodes;
          if (isMoveIntoCheck(board, candidate, side, kings)) continue;
        }
        const int value = valueOf(ordering, candidate, compactOf(candidate));
        if (value == INT_MAX) {
          hashMet = 1;
        } else {
          sortTop[written++] = value;
        }
      }
    }
    return 0;
  };

  for (std::uint64_t pieces = ownPieces; pieces; pieces &= pieces - 1) {
    const int square = std::countr_zero(pieces);
    const char piece = board[square];
    int kingTaken;
    switch (piece) {
      case 'P':
      case 'p': kingTaken = walkPiece.template operator()<pieceClass::pawn>(square, piece); break;
      case 'K':
      case 'k': kingTaken = walkPiece.template operator()<pieceClass::king>(square, piece); break;
      case 'R':
      case 'r': kingTaken = walkPiece.template operator()<pieceClass::rook>(square, piece); break;
      case 'N':
      case 'n': kingTaken = walkPiece.template operator()<pieceClass::knight>(square, piece); break;
      default: kingTaken = walkPiece.template operator()<pieceClass::slider>(square, piece); break;
    }
    if (kingTaken) {
      *status = GEN_KING_CAPTURE;
      return 0;
    }
  }
  if (kind != walkKind::tactical && written == 0 && !hashMet) *status = GEN_NO_MOVE;
  return written;
}

// The walk for `side`; a side that is neither colour has no pieces and so
// no moves.
template <walkKind kind>
int walkFor(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status, int hashMove,
            int recaptureSquare, kingSquares kings, int turn, moveStack* stack) {
  if (side == 'W') {
    return walk<kind, 1>(lastMove, moveTop, sortTop, board, status, hashMove, recaptureSquare, kings, turn, stack);
  }
  if (side == 'B') {
    return walk<kind, 0>(lastMove, moveTop, sortTop, board, status, hashMove, recaptureSquare, kings, turn, stack);
  }
  if (kind != walkKind::tactical) *status = GEN_NO_MOVE;
  return 0;
}

}  // namespace

int generate(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status, int hashMove,
             int recaptureSquare, int turn, moveStack* stack) {
  *status = GEN_OK;
  return walkFor<walkKind::all>(lastMove, moveTop, sortTop, board, side, status, hashMove, recaptureSquare,
                                kingSquares{}, turn, stack);
}

int generateCheckEvasions(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status, int hashMove,
                          int recaptureSquare, int whiteKingFile, int whiteKingRank, int blackKingFile,
                          int blackKingRank, int turn, moveStack* stack) {
  *status = GEN_OK;
  return walkFor<walkKind::evasions>(lastMove, moveTop, sortTop, board, side, status, hashMove, recaptureSquare,
                                     kingSquares{whiteKingFile, whiteKingRank, blackKingFile, blackKingRank}, turn,
                                     stack);
}

int tacticalgen(move lastMove, move* moveTop, int* sortTop, char* board, char side, int* status) {
  return walkFor<walkKind::tactical>(lastMove, moveTop, sortTop, board, side, status, NOVAL, 0, kingSquares{}, 1,
                                     nullptr);
}

int pseudoLegalMoves(move lastMove, move* moveTop, char* board, char side, int* status) {
  *status = GEN_OK;
  return walkFor<walkKind::unordered>(lastMove, moveTop, nullptr, board, side, status, NOVAL, 0, kingSquares{}, 1,
                                      nullptr);
}

int moveVal(move candidate, int hashMove, int recaptureSquare, int turn, const moveStack* stack) {
  return valueOf(orderingFor(hashMove, recaptureSquare, turn, stack), candidate, compactOf(candidate));
}

int captureVal(move candidate) { return baseValue(candidate.captured, candidate.piece); }

int legalMoves(char* board, move lastMove, char side, kingSquares kings, move* moveTop, int* sortTop) {
  int status = 0;
  const int n = generate(lastMove, moveTop, sortTop, board, side, &status, NOVAL, 0, 1, nullptr);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const move m = moveTop[i];
    if (isMoveIntoCheck(board, m, side, kings)) continue;
    sortTop[kept] = sortTop[i];
    moveTop[kept++] = m;
  }
  return kept;
}

}  // namespace engine
