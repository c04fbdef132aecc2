// What the engine protocol keeps for the whole run: the game, its record,
// the sides and modes, the time control, and the input not yet handled.
#pragma once

#include "frontend/game_record.h"
#include "frontend/input_queue.h"
#include "frontend/options.h"

namespace engine {

inline constexpr int COMMAND_LINE_SIZE = 256;
inline constexpr int NOT_SET = 15728639;  // movesPerControl before a "level"
inline constexpr long long CLOCK_UNKNOWN =
    -1;  // engineClock before a "time" in this game, controlTime before a "level"

// resetProtocol gives every field its start value.
struct protocolState {
  gameRecord game;  // the position, its side to move, the moves and the repetition history
  char engineSide;
  char opponentSide;
  int forceMode;
  int analyzeMode;
  int gameInProgress;
  int protoverSeen;
  int icsMode;
  int computerOpponent;
  int maxDepth;
  engineOptions options;    // the option table's values; "hard" and "easy" set Ponder too
  int movesPerControl;      // moves per time-control period, or NOT_SET
  long long controlTime;    // milliseconds of a period (or of the game) from "level", or CLOCK_UNKNOWN
  int increment;            // milliseconds added per move
  long long fixedMoveTime;  // milliseconds a move after "st" (until a "level"), else 0: the
                            // interface's clock is then the move's own and only caps it
  long long engineClock;    // milliseconds on the engine's clock, from the last "time" less the
                            // engine's thinking since; CLOCK_UNKNOWN until a "time" in this game
  long long timeCap;        // milliseconds any search may take at most, or NO_TIME_LIMIT
  inputText pendingInput;
  inputReader readMore;                 // where input comes from: standard input, unless a test lends another
  char commandLine[COMMAND_LINE_SIZE];  // the line being handled, line end included
};

}  // namespace engine
