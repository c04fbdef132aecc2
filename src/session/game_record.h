// The game every front end keeps: the position, the moves played, the
// positions for the repetition draw, and the end-of-game tests. Nothing here
// prints; each front end tells the result in its own words.
#pragma once

#include <vector>

#include "hash/history.h"
#include "state/records.h"

namespace engine {

struct gameRecord {
  char board[64];
  move lastMove;
  char sideToMove;            // 'W' or 'B'
  std::vector<move> moves;    // [0] the start record, then every move played; back() is lastMove
  positionHistory positions;  // game positions since the last irreversible move
};

// Which end-of-game tests fired. Each test is made on its own, so a mate
// that is also the fiftieth move sets both.
struct gameEnd {
  int checkmate;  // the side to move is mated: the side of lastMove wins
  int stalemate;
  int insufficientMaterial;  // no pawn, and too little for either side to mate
  int fiftyMoves;            // a hundred half-moves without a capture or a pawn move
  int repetition;            // the position stands a third time among the game positions
};

// 1 when any test of `end` fired.
int isGameOver(const gameEnd& end);

inline int historyCount(const gameRecord& game) { return static_cast<int>(game.moves.size()); }

// The initial position, White to move, an empty history.
void newGame(gameRecord* game);

// Sets up the position of a FEN (see setUpPosition) with an empty history.
// Returns 0 and changes nothing when the position is refused.
int setUpGame(gameRecord* game, const char* fen);

// Reads a coordinate move from `text` (after the word "usermove " when
// `skipWord` is set): four characters, then an optional promotion letter
// q, r, b or n. Returns 1 with the record in *candidate when the squares
// are on the board; otherwise 0, and *candidate holds the raw coordinates
// for the error line. The board is never read off its squares.
int convertInput(const char* text, move lastMove, int skipWord, const char* board, move* candidate);

// convertInput on the game's position, then the full rules: 1 when the
// move may be played. *candidate is filled either way, for the error line.
// The rules test makes and unmakes the move on the game's board.
int readMove(gameRecord* game, const char* text, int skipWord, move* candidate);

// Plays `record` (legal in the game's position), records the new position
// and the move, and returns which end-of-game tests fired.
gameEnd playMove(gameRecord* game, move record);

// The end-of-game tests on the position as it stands.
gameEnd endOfGame(gameRecord* game);

// Takes back one or two half-moves. Returns 0 and changes nothing when the
// game has fewer moves than that.
int takeBack(gameRecord* game, int halfMoves);

}  // namespace engine
