// How long one search may think: planned from what the interface says of
// the clock, the same way for every front end. The plan has two limits: a
// soft one, after which no new iteration starts, and a hard one, at which
// the search stops and the iteration under way is lost. Between them the
// driver ends the search early when the iterations so far say the next one
// cannot finish in time, so that the time is saved for later moves instead
// of being spent on an iteration that is thrown away.
#pragma once

#include <cstdint>

#include "search/search_hooks.h"

namespace engine {

// A time the interface has not given.
inline constexpr std::int64_t NO_CLOCK = -1;

// The time of a search for which nothing at all was given: no clock, no
// move time, no depth or node limit.
inline constexpr std::int64_t DEFAULT_MOVE_TIME = 5000;

// Moves the clock is spread over when the interface gives no moves to go
// (sudden death, or a game with an increment); more moves to go than this
// are planned as this many.
inline constexpr int PLANNING_HORIZON = 40;

// What the interface says of the time for the next move. Milliseconds.
struct clockInputs {
  std::int64_t timeLeft = NO_CLOCK;  // on the engine's clock, or NO_CLOCK
  std::int64_t increment = 0;        // added to the clock after each move
  int movesToGo = 0;                 // moves to the next control, this one included; 0: none
  std::int64_t moveTime = NO_CLOCK;  // a fixed time for this move, or NO_CLOCK
  int otherLimit = 0;                // 1: a depth, node or mate limit ends the search
  std::int64_t moveOverhead = 0;     // kept back on every move for the interface's lag
};

// Milliseconds from the start of the search, or NO_TIME_LIMIT.
struct timePlan {
  std::int64_t soft;  // no iteration starts after it; NO_TIME_LIMIT: iterations run until the hard limit
  std::int64_t hard;  // the search stops
};

// The plan for one move:
// - a fixed move time: that time less the overhead, capped by the clock
//   when it is known; no soft limit, so the iterations end as without a clock;
// - a clock: the time left less this move's overhead, spread with the
//   increments to come (each less its overhead) over the moves to go (at most
//   PLANNING_HORIZON); the soft limit is a share of that, the hard limit a
//   few times it, never more than half the clock (most of it on the last move
//   before the control). Both shrink smoothly with the clock;
// - neither: no time limit when another limit ends the search, else
//   DEFAULT_MOVE_TIME.
timePlan planTime(const clockInputs& in);

// The plan as the driver takes it: the hard limit as timeBudget, the soft one
// as softMargin (see searchLimits).
void applyTimePlan(const timePlan& plan, searchLimits* limits);

// 1 when the driver starts another iteration at `now`, given the deadline
// and the soft margin of its limits and the time the last depth took: never
// after the soft limit, nor when the next depth, at the growth depths show
// (about five times the last), would end after the deadline. Without a soft
// limit (NO_SOFT_LIMIT) always 1: the deadline alone decides.
int anotherIterationFits(std::int64_t now, std::int64_t deadline, std::int64_t softMargin, std::int64_t lastDepthTime);

}  // namespace engine
