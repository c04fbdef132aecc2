// The time manager alone: the plan of a move from what the interface says of
// the clock, and the rule on starting another iteration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "search/time_manager.h"

namespace engine {
namespace {

constexpr std::int64_t NONE = NO_TIME_LIMIT;

clockInputs suddenDeath(std::int64_t left, std::int64_t overhead) {
  clockInputs in;
  in.timeLeft = left;
  in.moveOverhead = overhead;
  return in;
}

// ---------------------------------------------------------------------------
// Plans worked by hand: available = clock - overhead; the moves to go (40
// without any) share available + (moves to go - 1) * (increment - overhead),
// or half the available time when that is less; soft = 60 % of the share,
// hard = 3 shares, at most half the available time (85 % on the last move
// before the control), soft never above hard.

struct PlanCase {
  const char* name;
  std::int64_t left, increment;
  int movesToGo;
  std::int64_t moveTime;
  int otherLimit;
  std::int64_t overhead;
  std::int64_t soft, hard;
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const PlanCase kPlanCases[] = {
    // A fixed move time is that time less the overhead, and nothing else.
    {"MoveTimeLessOverhead", NO_CLOCK, 0, 0, 1000, 0, 50, NONE, 950},
    {"ShortMoveTimeLessOverhead", NO_CLOCK, 0, 0, 100, 0, 50, NONE, 50},
    {"MoveTimeWithoutOverhead", NO_CLOCK, 0, 0, 100, 0, 0, NONE, 100},
    {"MoveTimeBelowOverhead", NO_CLOCK, 0, 0, 49, 0, 50, NONE, 0},
    {"MoveTimeCappedByTheClock", 2000, 0, 0, 5000, 0, 50, NONE, 1950},
    {"MoveTimeUnderTheClock", 10000, 0, 0, 10000, 0, 50, NONE, 9950},
    {"MoveTimeWinsOverDepth", NO_CLOCK, 0, 0, 300, 1, 0, NONE, 300},
    // Nothing given: the default time; another limit alone: no time limit.
    {"NothingGiven", NO_CLOCK, 0, 0, NO_CLOCK, 0, 50, NONE, DEFAULT_MOVE_TIME},
    {"DepthAlone", NO_CLOCK, 0, 0, NO_CLOCK, 1, 50, NONE, NONE},
    {"IncrementWithoutClock", NO_CLOCK, 1000, 0, NO_CLOCK, 0, 50, NONE, DEFAULT_MOVE_TIME},
    // Sudden death. Ten seconds and one minute (level 0 1 0).
    {"SuddenDeathMinute", 60000, 0, 0, NO_CLOCK, 0, 50, 870, 4350},
    {"SuddenDeathTenSeconds", 10000, 0, 0, NO_CLOCK, 0, 50, 120, 600},
    // The old cliff: "time 1000" and less read as no time at all.
    {"SuddenDeathJustBelowTenSeconds", 9990, 0, 0, NO_CLOCK, 0, 50, 119, 597},
    {"SuddenDeathOneSecond", 1000, 0, 0, NO_CLOCK, 0, 50, 6, 33},
    {"SuddenDeathOneSecondNoOverhead", 1000, 0, 0, NO_CLOCK, 0, 0, 15, 75},
    {"SuddenDeathHalfSecond", 500, 0, 0, NO_CLOCK, 0, 50, 3, 15},
    {"SuddenDeathOverheadEatsTheClock", 40, 0, 0, NO_CLOCK, 0, 50, 0, 0},
    {"EmptyClock", 0, 0, 0, NO_CLOCK, 0, 0, 0, 0},
    // Increments: 10 s + 0.1 s and 1 s + 0.01 s at their start, 2 s + 0.02 s
    // near its end, and an increment larger than the clock.
    {"TenSecondsPlusATenth", 10000, 100, 0, NO_CLOCK, 0, 50, 178, 891},
    {"OneSecondPlusAHundredth", 1000, 10, 0, NO_CLOCK, 0, 0, 20, 102},
    {"TwoSecondsPlusTwoHundredthsNearlyOut", 50, 20, 0, NO_CLOCK, 0, 0, 12, 25},
    {"IncrementAboveTheClock", 3000, 5000, 0, NO_CLOCK, 0, 50, 1475, 1475},
    // Moves per session: 40 in 5 minutes (level 40 5 0) with the period
    // whole and with ten seconds left for 20 moves; 40/10 at its start.
    {"FortyInFiveMinutes", 300000, 0, 40, NO_CLOCK, 0, 50, 4470, 22350},
    {"FortyInFiveMinutesTenSecondsLeft", 10000, 0, 20, NO_CLOCK, 0, 50, 270, 1350},
    {"FortyInTenSeconds", 10000, 0, 40, NO_CLOCK, 0, 0, 150, 750},
    {"MovesToGoAboveTheHorizon", 10000, 0, 60, NO_CLOCK, 0, 0, 150, 750},
    // The last move before the control: most of the clock, never all of it.
    {"LastMoveBeforeTheControl", 249, 0, 1, NO_CLOCK, 0, 50, 119, 169},
    {"LastMoveNoOverhead", 10000, 0, 1, NO_CLOCK, 0, 0, 6000, 8500},
    {"TwoMovesToGo", 1000, 0, 2, NO_CLOCK, 0, 50, 270, 475},
    // A clock wins over a depth limit given with it.
    {"ClockWithDepth", 10000, 0, 0, NO_CLOCK, 1, 50, 120, 600},
    // Beyond about 35 years everything is planned as 2^40 ms.
    {"HugeClock", std::int64_t{1} << 50, 0, 0, NO_CLOCK, 0, 0, 16492674416, 82463372082},
    {"HugeMoveTime", NO_CLOCK, 0, 0, std::int64_t{1} << 50, 0, 0, NONE, std::int64_t{1} << 40},
};
// clang-format on

class TimePlan : public testing::TestWithParam<PlanCase> {};

TEST_P(TimePlan, IsThis) {
  const PlanCase& c = GetParam();
  clockInputs in;
  in.timeLeft = c.left;
  in.increment = c.increment;
  in.movesToGo = c.movesToGo;
  in.moveTime = c.moveTime;
  in.otherLimit = c.otherLimit;
  in.moveOverhead = c.overhead;
  const timePlan plan = planTime(in);
  EXPECT_EQ(plan.soft, c.soft);
  EXPECT_EQ(plan.hard, c.hard);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimePlan, testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// No cliff anywhere: over every clock from nothing to two minutes, in every
// kind of control, the limits never fall as the clock grows, never rise by
// more than the clock did, stay inside the clock less the overhead, and
// leave more than a few milliseconds to think while a second is left.

TEST(TimePlanShape, ShrinksSmoothlyWithTheClock) {
  const struct {
    std::int64_t increment;
    int movesToGo;
  } controls[] = {{0, 0}, {10, 0}, {100, 0}, {2000, 0}, {0, 40}, {0, 10}, {0, 2}, {0, 1}, {100, 5}};
  for (const auto& control : controls) {
    for (const std::int64_t overhead : {0, 10, 50, 200}) {
      SCOPED_TRACE("increment " + std::to_string(control.increment) + ", moves to go " +
                   std::to_string(control.movesToGo) + ", overhead " + std::to_string(overhead));
      timePlan before{-1, -1};
      for (std::int64_t left = 0; left <= 120000; left += 5) {
        clockInputs in = suddenDeath(left, overhead);
        in.increment = control.increment;
        in.movesToGo = control.movesToGo;
        const timePlan plan = planTime(in);
        ASSERT_GE(plan.soft, 0) << left;
        ASSERT_LE(plan.soft, plan.hard) << left;
        ASSERT_LE(plan.hard, left > overhead ? left - overhead : 0) << left;
        if (before.hard >= 0) {
          ASSERT_GE(plan.hard, before.hard) << left;
          ASSERT_GE(plan.soft, before.soft) << left;
          ASSERT_LE(plan.hard - before.hard, 5) << left;
          ASSERT_LE(plan.soft - before.soft, 5) << left;
        }
        if (left >= 1000 + overhead) {
          ASSERT_GE(plan.soft, 5) << left;
        }
        before = plan;
      }
    }
  }
}

TEST(TimePlanShape, OverheadIsKeptBackOnceAMoveUnderAFixedTime) {
  // The same meaning with a clock and with a fixed time: the move time less
  // the overhead, whatever the overhead, and never a reserve on top of it.
  for (const std::int64_t overhead : {0, 20, 50, 200}) {
    for (const std::int64_t moveTime : {250, 1000, 30000}) {
      clockInputs in;
      in.moveTime = moveTime;
      in.moveOverhead = overhead;
      EXPECT_EQ(planTime(in).hard, moveTime - overhead) << moveTime << " less " << overhead;
      in.timeLeft = moveTime;
      EXPECT_EQ(planTime(in).hard, moveTime - overhead) << moveTime << " less " << overhead << " on its clock";
    }
  }
}

TEST(TimePlanShape, IncrementAndMovesToGoBuyTime) {
  const timePlan bare = planTime(suddenDeath(30000, 50));
  clockInputs withIncrement = suddenDeath(30000, 50);
  withIncrement.increment = 500;
  clockInputs withMovesToGo = suddenDeath(30000, 50);
  withMovesToGo.movesToGo = 10;
  EXPECT_GT(planTime(withIncrement).soft, bare.soft);
  EXPECT_GT(planTime(withMovesToGo).soft, bare.soft);
  // A larger overhead leaves less for the moves to go.
  EXPECT_LT(planTime(suddenDeath(30000, 500)).soft, bare.soft);
}

// ---------------------------------------------------------------------------
// The plan in the search's limits.

TEST(ApplyTimePlan, SoftLimitBecomesItsDistanceFromTheDeadline) {
  searchLimits limits{10, NONE, NO_NODE_LIMIT, nullptr, 0};
  applyTimePlan({300, 1000}, &limits);
  EXPECT_EQ(limits.timeBudget, 1000);
  EXPECT_EQ(limits.softMargin, 700);
  applyTimePlan({NONE, 950}, &limits);
  EXPECT_EQ(limits.timeBudget, 950);
  EXPECT_EQ(limits.softMargin, NO_SOFT_LIMIT);
  applyTimePlan({NONE, NONE}, &limits);
  EXPECT_EQ(limits.timeBudget, NONE);
  EXPECT_EQ(limits.softMargin, NO_SOFT_LIMIT);
  EXPECT_EQ(limits.maxDepth, 10);
}

// ---------------------------------------------------------------------------
// Starting another iteration: never after the soft limit, nor when the next
// depth, at five times the last, would end after the deadline.

struct FitsCase {
  const char* name;
  std::int64_t now, deadline, softMargin, lastDepth;
  int fits;
};
void PrintTo(const FitsCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const FitsCase kFitsCases[] = {
    {"NoSoftLimitAlwaysGoesOn", 5000, 1000, NO_SOFT_LIMIT, 4000, 1},
    {"BeforeTheSoftLimit", 100, 1000, 700, 20, 1},
    {"AtTheSoftLimit", 300, 1000, 700, 1, 0},
    {"PastTheSoftLimit", 301, 1000, 700, 1, 0},
    {"NextDepthEndsAtTheDeadline", 500, 1000, 100, 100, 1},
    {"NextDepthEndsAfterTheDeadline", 500, 999, 100, 100, 0},
    {"FirstDepthsTookNoTime", 10, 11, 0, 0, 1},
    // A ponder search before "ponderhit": its deadline is far away.
    {"FarDeadline", 100000, INT64_MAX / 2, 700, 50000, 1},
};
// clang-format on

class IterationFits : public testing::TestWithParam<FitsCase> {};

TEST_P(IterationFits, IsThis) {
  const FitsCase& c = GetParam();
  EXPECT_EQ(anotherIterationFits(c.now, c.deadline, c.softMargin, c.lastDepth), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, IterationFits, testing::ValuesIn(kFitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
