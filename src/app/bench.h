// The search bench: a fixed set of positions searched to a fixed depth in a
// freshly prepared engine. Its total node count is the search's signature,
// the same from run to run and machine to machine.
#pragma once

#include <cstdint>

namespace engine {

// Depth of the bench when none is given.
inline constexpr int BENCH_DEFAULT_DEPTH = 6;

// The positions the bench searches, in order: openings, middlegames, a
// tactic, a mate in two and three endings.
struct benchPosition {
  const char* name;
  const char* fen;
};
inline constexpr int BENCH_POSITION_COUNT = 11;
extern const benchPosition BENCH_POSITIONS[BENCH_POSITION_COUNT];

// Prepares the engine from seed 1 and searches every bench position to
// `depth`. Standard error gets a line per position and the totals (time,
// "Nodes searched  : N", nodes per second, peak memory); standard output
// then gets the last line, "<nodes> nodes <nps> nps". Returns 0, or 1 after
// a line on standard error when a position cannot be set up.
int runBench(int depth);

}  // namespace engine
