// What the engine protocol keeps for the whole run: the game, its record,
// the sides and modes, the time control, and the input not yet handled.
#pragma once

#include "frontend/game_record.h"
#include "frontend/input_queue.h"

namespace engine {

inline constexpr int COMMAND_LINE_SIZE = 256;
inline constexpr int NOT_SET = 15728639;  // movesPerControl and timePerMove before a "level"

struct protocolState {
  gameRecord game;  // the position, its side to move, the moves and the repetition history
  char engineSide = 'B';
  char opponentSide = 'W';
  int forceMode = 0;
  int analyzeMode = 0;
  int ponderMode = 0;
  int gameInProgress = 0;
  int protoverSeen = 0;
  int icsMode = 0;
  int computerOpponent = 0;
  int maxDepth = 2147483647;
  int movesPerControl = NOT_SET;  // moves per time-control period
  int timePerMove = NOT_SET;      // milliseconds, while movesPerControl is set
  int increment = 0;              // milliseconds added per move
  inputText pendingInput;
  char commandLine[COMMAND_LINE_SIZE];  // the line being handled, line end included
};

}  // namespace engine
