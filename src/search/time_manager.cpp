// The time plan of one move and the driver's rule for starting an iteration.
#include "search/time_manager.h"

#include <algorithm>

namespace engine {

namespace {

// Times beyond this (about 35 years) are planned as this: the sums below stay
// far from overflowing whatever the interface sends.
constexpr std::int64_t LONGEST_TIME = std::int64_t{1} << 40;

// The soft limit is this share (in percent) of the move's even share of the
// time: the iteration that starts just before it usually ends well after it,
// so that a move takes about its even share on average.
constexpr std::int64_t SOFT_PERCENT = 60;
// The hard limit is this many times the even share: room for that last
// iteration to finish.
constexpr std::int64_t HARD_FACTOR = 3;
// Never more than this share of the clock on one move (in percent) while
// moves are still to come before time is added, and this share on the last
// move before the control.
constexpr std::int64_t MOVE_PERCENT = 50;
constexpr std::int64_t LAST_MOVE_PERCENT = 85;

// The next depth is taken to cost this many times the last one: measured
// over the opening suite at 1.5 s a move, a depth took a median 4.5 times
// the one before (three in four under 5.5), and the growth of the last two
// depths foretold the next one no better than this constant does.
constexpr std::int64_t ITERATION_GROWTH = 5;

std::int64_t bounded(std::int64_t t) { return std::clamp<std::int64_t>(t, 0, LONGEST_TIME); }

}  // namespace

timePlan planTime(const clockInputs& in) {
  const std::int64_t overhead = bounded(in.moveOverhead);
  if (in.moveTime != NO_CLOCK) {
    // The interface chose the time; only its lag is kept back, and the clock,
    // when known, still caps it.
    std::int64_t hard = std::max<std::int64_t>(bounded(in.moveTime) - overhead, 0);
    if (in.timeLeft != NO_CLOCK) hard = std::min(hard, std::max<std::int64_t>(bounded(in.timeLeft) - overhead, 0));
    return {NO_TIME_LIMIT, hard};
  }
  if (in.timeLeft == NO_CLOCK) return {NO_TIME_LIMIT, in.otherLimit ? NO_TIME_LIMIT : DEFAULT_MOVE_TIME};

  // What this move may use once its own lag is kept back.
  const std::int64_t available = std::max<std::int64_t>(bounded(in.timeLeft) - overhead, 0);
  const std::int64_t movesToGo = in.movesToGo > 0 ? std::min(in.movesToGo, PLANNING_HORIZON) : PLANNING_HORIZON;
  // The time of the moves to go: the clock, and the increment of every move
  // but the last less the lag each of them costs. When the lags outweigh the
  // increments, half the clock still goes to the moves planned for: the
  // shares then shrink in proportion to the clock, without a step.
  const std::int64_t later = (movesToGo - 1) * (bounded(in.increment) - overhead);
  const std::int64_t pool = std::max(available + later, available / 2);
  const std::int64_t share = pool / movesToGo;
  const std::int64_t most = available * (movesToGo == 1 ? LAST_MOVE_PERCENT : MOVE_PERCENT) / 100;
  const std::int64_t hard = std::min(share * HARD_FACTOR, most);
  const std::int64_t soft = std::min(share * SOFT_PERCENT / 100, hard);
  return {soft, hard};
}

void applyTimePlan(const timePlan& plan, searchLimits* limits) {
  limits->timeBudget = plan.hard;
  limits->softMargin = plan.soft == NO_TIME_LIMIT || plan.hard == NO_TIME_LIMIT ? NO_SOFT_LIMIT : plan.hard - plan.soft;
}

int anotherIterationFits(std::int64_t now, std::int64_t deadline, std::int64_t softMargin, std::int64_t lastDepthTime) {
  if (softMargin == NO_SOFT_LIMIT) return 1;
  if (now >= deadline - softMargin) return 0;
  return now + lastDepthTime * ITERATION_GROWTH <= deadline;
}

}  // namespace engine
