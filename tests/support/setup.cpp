/*
 * Turns FEN strings and coordinate moves into the board, last move and side that tests work on.
 * Playing a move list feeds each executed move back as lastMove, which the next makeMove reads.
 * The castling layout is kept outside the setup, so building one setup can change it for another.
 */
#include "support/setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "session/setup_position.h"
#include "state/castling.h"
#include "state/make_move.h"

namespace engine::testing_support {

setup setupFromFen(const std::string& fen) {
  setup s{};
  fenFields fields;
  if (!readFen(fen.c_str(), &fields)) {
    // ADD_FAILURE does not stop the test: the caller carries on with an all-zero setup.
    ADD_FAILURE() << "malformed FEN: " << fen;
    return s;
  }
  std::memcpy(s.board, fields.board, sizeof s.board);
  // The usual castling layout, whatever a test before set up.
  setCastlingLayout(usualCastling());
  s.lastMove = lastMoveOf(fields);
  s.side = fields.side;
  return s;
}

setup setupShuffled(const std::string& fen) {
  setup s{};
  readCastlingAsChess960(1);
  const int accepted = setUpPosition(fen.c_str(), s.board, &s.lastMove, &s.side);
  // Switched back before the result is checked, so a refused FEN does not leave the Chess960
  // reading on for later tests.
  readCastlingAsChess960(0);
  if (!accepted) ADD_FAILURE() << "refused FEN: " << fen;
  return s;
}

move moveFromText(const std::string& text, const setup& s) {
  // Needs at least four characters; "e2e4" gives 4, 1, 4, 3.
  move m = makeMove(text[0] - 'a', text[1] - '1', text[2] - 'a', text[3] - '1', s.lastMove, s.board);
  if (text.size() > 4) m.promotion = text[4];
  return m;
}

void playMoves(setup& s, const std::string& moves) {
  std::istringstream words(moves);
  std::string text;
  while (words >> text) {
    // Built before executeMove, since makeMove reads the board as it stands before the move.
    const move m = moveFromText(text, s);
    executeMove(s.board, m);
    s.lastMove = m;
    s.side = s.side == 'W' ? 'B' : 'W';
  }
}

move squareMove(int fromFile, int fromRank, int toFile, int toRank) {
  move m{};
  m.fromFile = fromFile;
  m.fromRank = fromRank;
  m.toFile = toFile;
  m.toRank = toRank;
  m.piece = 'N';
  m.captured = '-';
  m.promotion = 'X';
  return m;
}

// The length is explicit because the board has no terminating NUL.
std::string boardText(const char* board) { return std::string(board, 64); }

evalData fullEvalData(const char* board) { return buildEvalDataWithKings(board); }

std::string evalText(const evalData& d) {
  char text[256];
  std::snprintf(text, sizeof text,
                "material %d nonPawn %d placement %d pawns %d/%d bishops dark %d light %d phase %d kings %d%d %d%d",
                d.material, d.nonPawnMaterial, d.placement, d.whitePawns, d.blackPawns, d.darkBishops, d.lightBishops,
                d.gamestate, d.whiteKingFile, d.whiteKingRank, d.blackKingFile, d.blackKingRank);
  return text;
}

int noMoreInput(inputText* queue, int wait) {
  // A read that does not wait leaves the queue open.
  if (wait) queue->ended = 1;
  return 0;
}

}  // namespace engine::testing_support
