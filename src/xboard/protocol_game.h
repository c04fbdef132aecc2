// The game side of the engine protocol: the opponent's moves, the engine's
// move and its "move" line, result lines and set-up positions.
#pragma once

#include "xboard/protocol_state.h"

namespace engine {

// The move in s->commandLine, when the opponent may move: played, or
// answered with "Illegal move: ".
void opponentMove(protocolState* s);

// Searches and plays the engine's move, announced with a "move" line.
void engineMove(protocolState* s);

// How a search shows its iterations: analysis always, a game's searches
// only after "post"; in CECP's format once "protover" has come.
xboardThinking thinkingShown(const protocolState& s, int analysing);

// Keeps the first two moves of a search's last line: after a search of the
// position on the board (pondering, analysing) its first move is the hint.
void keepHint(protocolState* s, const reportedLine& line);

// "hint": "Hint: MOVE" with the move the engine expects in the position on
// the board (from its last search, or a short one now); nothing when the
// game is over.
void answerHint(protocolState* s);

// Prints a result line for every end-of-game test that fired; any of them
// ends the game for the engine.
void announceResults(protocolState* s, const gameEnd& end);

// The position of a FEN, as a "setboard" line gives it; a refused position
// is reported to the user and stops the engine from playing on.
void setUp(protocolState* s, const char* fen);

}  // namespace engine
