// The UCI "go" command: its words, what they say of the clock,
// and the search from its start to its bestmove line.
#pragma once

#include <cstdint>
#include <string>

#include "search/time_manager.h"
#include "session/game_record.h"

namespace engine {

struct uciSession;

// Milliseconds a search runs before it shows the lines of values outside
// the aspiration window ("lowerbound", "upperbound").
inline constexpr std::int64_t UCI_BOUND_LINES_AFTER = 3000;
// More root moves than any position has.
inline constexpr int UCI_MAX_SEARCH_MOVES = 256;

// The limits one "go" line asks for. Absent values are -1 (times, nodes) or
// 0 (counts, flags).
struct goParameters {
  std::int64_t time[2];       // wtime, btime: milliseconds on the clock
  std::int64_t increment[2];  // winc, binc
  int movesToGo;
  std::int64_t moveTime;
  int depth;
  std::int64_t nodes;
  int mate;  // mate in this many moves: searched as a depth of 2 * mate - 1
  int infinite;
  int ponder;
  int searchMoveCount;                    // -1 when "searchmoves" did not restrict the root
  int searchMoves[UCI_MAX_SEARCH_MOVES];  // compactMoves of legal root moves
  int perft;  // "perft N": count the leaves N plies down instead of searching; -1 without a depth of 1 to 64
};

// Reads the words after "go". The moves after "searchmoves" are checked
// against the game's position (which is left as it was); what cannot be read goes to *complaints
// (one text per fault, for info strings).
goParameters parseGo(const char* words, gameRecord* game, std::string* complaints);

// What the "go" line says of the time of the search for `side` ('W' or
// 'B'), as the time manager reads it: that side's clock and increment,
// "movestogo", "movetime", whether a depth, node, mate or infinite limit was
// given, and the overhead. The "ponder" flag is not read: a ponder search
// takes the plan from "ponderhit" on.
clockInputs uciClock(const goParameters& go, char side, int moveOverhead);

// go [limits]: searches the session's position, reading the input while it
// runs, and prints the last info line and the bestmove line. "go perft N"
// instead prints "<move>: <leaves>" for each legal root move, a blank
// line and "Nodes searched: <total>", without reading the input meanwhile.
// Returns 1.
int goCommand(uciSession* s, const char* arguments);

}  // namespace engine
