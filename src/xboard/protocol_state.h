// What the engine protocol keeps for the whole run: the game, its record,
// the sides and modes, the time control, and the input not yet handled.
#pragma once

#include <cstdint>

#include "session/game_record.h"
#include "session/input_queue.h"
#include "session/options.h"
#include "xboard/thinking.h"

namespace engine {

inline constexpr int COMMAND_LINE_SIZE = 256;
inline constexpr int NOT_SET = 15728639;  // movesPerControl before a "level"
inline constexpr long long CLOCK_UNKNOWN =
    -1;  // engineClock before a "time" in this game, controlTime before a "level"

// resetProtocol gives every field its start value.
class chessEngine;

struct protocolState {
  chessEngine* engine;  // the table, the search and the options' start-up values
  gameRecord game;      // the position, its side to move, the moves and the repetition history
  char engineSide;
  char opponentSide;
  int forceMode;
  int analyzeMode;
  int gameInProgress;
  int protoverSeen;
  int usermoveAccepted;  // 1 once the interface accepts "usermove": from then on moves come after that word
  int postThinking;      // 1 between "post" and "nopost": thinking lines in a game (analysis always shows them)
  int icsMode;
  int computerOpponent;
  int maxDepth;
  engineOptions options;    // the option table's values; "hard" and "easy" set Ponder too
  int movesPerControl;      // moves per time-control period, or NOT_SET
  long long controlTime;    // milliseconds of a period (or of the game) from "level", or CLOCK_UNKNOWN
  int increment;            // milliseconds added per move
  long long fixedMoveTime;  // milliseconds a move after "st" (until a "level"), else 0: the
                            // interface's clock is then the move's own and only caps it
  // An interface that never sends "time" or "st" may still run a clock for
  // the engine: then the engine keeps its own, on the last "level" (a
  // minute's game without one) and its own thinking since "new".
  int clockTold;            // 1 once "time" or "st" has come
  long long ownBase;        // milliseconds a period (or the game) of the last "level"; a minute before any
  long long ownIncrement;   // milliseconds added a move
  int ownPeriod;            // moves a period; 0: the base is for the whole game
  long long thoughtInGame;  // milliseconds the engine has thought since "new"
  int movesInGame;          // the engine's moves since "new"
  long long engineClock;    // milliseconds on the engine's clock, from the last "time" less the
                            // engine's thinking since; CLOCK_UNKNOWN until a "time" in this game
  long long timeCap;        // milliseconds any search may take at most, or NO_TIME_LIMIT
  // The reply the engine expects in the position whose key is hintKey, from
  // its last search there or before its move; hintKnown 0 when there is none.
  move hintMove;
  std::uint64_t hintKey;
  int hintKnown;
  inputText pendingInput;
  inputReader readMore;                 // where input comes from: standard input, unless a test lends another
  char commandLine[COMMAND_LINE_SIZE];  // the line being handled, line end included
};

}  // namespace engine
