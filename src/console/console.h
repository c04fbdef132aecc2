// The console game against a person: one game, the player's colour fixed
// at the start, moves entered square by square.
#pragma once

#include "session/input_queue.h"
#include "state/records.h"

namespace engine {

class chessEngine;

// Plays one game on `engine`. `input` holds what was read after the
// player's name. Returns the exit status (0) when the game is over or the
// input ends.
int runConsoleGame(chessEngine* engine, const char* playerName, inputText* input);

// Asks the player for a legal move until one comes. Returns 0 when the
// input ends before that.
int getMove(char* board, move lastMove, const char* playerName, char humanSide, inputText* input, move* chosen);

// A typed square: optional spaces, a letter a-h or A-H, a number 1-8; the
// rest of the line is ignored. Returns 0 for anything else.
int parseSquare(const char* text, int* file, int* rank);

}  // namespace engine
