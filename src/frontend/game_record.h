// The game side of the protocol: moves of both sides, the game-end tests
// and result lines, new games, set-up positions and take-backs.
#pragma once

#include "frontend/protocol_state.h"

namespace engine {

// Reads a coordinate move from `text` (after the word "usermove " when
// `skipWord` is set): four characters, then an optional promotion letter
// q, r, b or n. Returns 1 with the record in *candidate when the squares
// are on the board; otherwise 0, and *candidate holds the raw coordinates
// for the error line. The board is never read off its squares.
int convertInput(const char* text, move lastMove, int skipWord, const char* board, move* candidate);

void opponentMove(protocolState* s);
void engineMove(protocolState* s);
// Plays a move on the game board and runs the game-end tests; the engine's
// own moves are announced with a "move" line.
void playMove(protocolState* s, move record, int announce);
void newGame(protocolState* s);
void setUp(protocolState* s);
void takeBackOne(protocolState* s);
void takeBackTwo(protocolState* s);

}  // namespace engine
