// What the engine protocol keeps for the whole run: the game, its record,
// the sides and modes, the time control, and the input not yet handled.
#pragma once

#include <vector>

#include "frontend/input_queue.h"
#include "hash/history.h"
#include "state/records.h"

namespace engine {

inline constexpr int COMMAND_LINE_SIZE = 256;
inline constexpr int NOT_SET = 15728639;  // movesPerControl and timePerMove before a "level"

struct protocolState {
  char board[64];
  move lastMove;
  std::vector<move> gameHistory;  // [0] the start record, then every move played; back() is lastMove
  positionHistory positions;      // game positions for the repetition draw
  char sideToMove = 'W';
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

inline int historyCount(const protocolState& s) { return static_cast<int>(s.gameHistory.size()); }

}  // namespace engine
