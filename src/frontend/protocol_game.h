// The game side of the engine protocol: the opponent's moves, the engine's
// move and its "move" line, result lines and set-up positions.
#pragma once

#include "frontend/protocol_state.h"

namespace engine {

// The move in s->commandLine, when the opponent may move: played, or
// answered with "Illegal move: ".
void opponentMove(protocolState* s);

// Searches and plays the engine's move, announced with a "move" line.
void engineMove(protocolState* s);

// Prints a result line for every end-of-game test that fired; any of them
// ends the game for the engine.
void announceResults(protocolState* s, const gameEnd& end);

// The position of a FEN, as a "setboard" line gives it; a refused position
// is reported to the user and stops the engine from playing on.
void setUp(protocolState* s, const char* fen);

}  // namespace engine
