// What a front end and the search exchange: how far one search may go, what
// it reports after each iteration, and how it asks whether input has asked
// it to stop. The search knows no protocol; each front end fills these in.
#pragma once

#include <cstdint>

#include "movegen/move_stack.h"
#include "state/records.h"

namespace engine {

// One finished iteration, as the driver reports it.
struct iterationReport {
  int depth;     // iteration depth
  int selDepth;  // deepest ply the search reached in this iteration, at least the line's length
  // The engine's view; a pawn is 1000, a mate at ply p is MATEVAL - 1000 * p.
  // A mate whose line ends in it has that line's distance; HASHMATEVAL (or
  // its negative) is a mate the table kept, of a distance nobody knows.
  int value;
  int outsideWindow;     // 1 when the value fell outside the aspiration window: searched again
  int belowWindow;       // 1 when it fell below the window: the value is an upper bound
  std::int64_t elapsed;  // milliseconds since the search started
  std::int64_t nodes;    // nodes so far
  move best;             // the best move kept after this iteration
  // The line of `best`, which it starts with: legal from the position
  // searched, and ending where the game would.
  const searchLine* line;
  // With several root lines: this line's rank (1 = best) among lineCount.
  int lineRank = 1;
  int lineCount = 1;
};

// Given once when the iterations end.
struct searchSummary {
  int depth;  // the depth that would have been searched next
  std::int64_t elapsed;
  std::int64_t nodes;
  // The move the search returns, with its line as last reported, the line
  // carried on by a reply when the game goes on after the move; null when
  // the search returns no move or reported none.
  const iterationReport* played;
};

// A diagnostic of the search, for the front end to word: the table's move
// for a position was not legal there (at `ply`, 1 for a root move), or a
// node found every move illegal after searching some of them.
inline constexpr int NOTICE_ILLEGAL_TABLE_MOVE = 1;
inline constexpr int NOTICE_MATE_DETECTION = 2;
struct searchNotice {
  int kind;
  int ply;
};

// What a front end lends the search for one call. Any member may be null.
struct searchHooks {
  void (*iterationDone)(const iterationReport& report, void* frontEnd);
  void (*searchDone)(const searchSummary& summary, void* frontEnd);
  // Asked about once a millisecond inside iterations of depth 2 and more;
  // 1 ends the search, which then returns the best move of the last
  // finished iteration. It may move *deadline (getTime() milliseconds), as
  // when a ponder search becomes the engine's own.
  int (*stopRequested)(void* frontEnd, std::int64_t* deadline);
  // The rare diagnostics of an inconsistent table or mate detection.
  void (*notice)(const searchNotice& notice, void* frontEnd);
  void* frontEnd;
};

// The most root lines one search shows: more than any position has moves.
inline constexpr int MAX_ROOT_LINES = 256;

// The strength level that plays as well as the engine can; 0 is the weakest.
inline constexpr int FULL_STRENGTH = 20;

inline constexpr std::int64_t NO_TIME_LIMIT = -1;
inline constexpr std::int64_t NO_NODE_LIMIT = -1;
inline constexpr std::int64_t NO_SOFT_LIMIT = -1;

// How far one search may go.
struct searchLimits {
  int maxDepth;             // highest iteration depth; iterations stop at MAX_ITERATION_DEPTH anyway
  std::int64_t timeBudget;  // milliseconds from the start, or NO_TIME_LIMIT
  std::int64_t nodeLimit;   // stop after about this many nodes, or NO_NODE_LIMIT
  const int* rootMoves;     // compactMoves the root may play; null for all of them
  int rootMoveCount;
  // 1: the search ends after the first whole iteration whose value is a
  // mate, for either side. Deeper iterations could only find a shorter
  // mate, and a client that asked for a depth would wait for nothing.
  int endOnProvenMate = 0;
  int firstDepth = 1;  // the first iteration's depth
  // Root lines each iteration searches and reports, best first: the best
  // move, then the best of the others, and so on. 1: the principal line alone.
  int lineCount = 1;
  int level = FULL_STRENGTH;  // strength level, see search/levels.h
  // Below full strength, hundredths of the way to the next level up (UCI_Elo
  // between two levels).
  int levelPart = 0;
  // For a helper: each iteration starts at least this many plies beyond the
  // next depth of the team's deepest finished iteration (0: no such floor).
  int aheadOfTeam = 0;
  // Under a clock, the soft limit: no iteration starts later than this many
  // milliseconds before the deadline, nor one that the iterations so far say
  // would not finish by it. It is kept as a distance from the deadline so
  // that it moves with it when the hooks move the deadline (a ponder search
  // that becomes the engine's own). NO_SOFT_LIMIT: iterations go on until
  // the deadline, a depth or a node limit (search/time_manager.h).
  std::int64_t softMargin = NO_SOFT_LIMIT;
  // Below full strength (search/levels.h): the nodes the level may spend,
  // by whole iterations (NO_NODE_LIMIT: no such budget), and how many
  // milliseconds from the start it thinks before answering, unless input
  // stops it first (0: it answers when the search ends).
  std::int64_t levelNodes = NO_NODE_LIMIT;
  std::int64_t answerNotBefore = 0;
};

}  // namespace engine
