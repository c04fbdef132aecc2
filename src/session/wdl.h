// Win, draw and loss chances of a score, per mille, for clients that show
// them (UCI_ShowWDL). The model is a pair of logistic curves fitted to the
// engine's own games: a score s (centipawns, the side to move's) wins with
// 1 / (1 + exp(-(s - WDL_OFFSET) / WDL_SCALE)), loses with the same of -s,
// and draws with what is left.
#pragma once

namespace engine {

// Fitted by maximum likelihood to the scores the engine gave its own moves
// in 120 games against itself (a match runner at 2 s + 0.05 s a game, the
// openings of tools/openings.txt; moves from ply 16 on, scores within 10
// pawns).
inline constexpr double WDL_OFFSET = 230.0;
inline constexpr double WDL_SCALE = 220.0;

struct wdlChances {
  int win, draw, loss;  // per mille, summing to 1000
};

// The chances of a search value (MATEVAL-based mates included).
wdlChances wdlOf(int value);

}  // namespace engine
