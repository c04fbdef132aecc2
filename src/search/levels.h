// Strength levels below full strength, for a person who wants an opponent
// of their own size. A level searches fewer plies in less time, looks at
// several root lines, and plays one of them chosen with a random handicap
// on their values: the weaker the level, the larger the handicap, so a weak
// level sometimes leaves a free piece or a short mate on the board. What it
// reports last is the line it plays.
#pragma once

#include "hash/random.h"
#include "search/search_hooks.h"

namespace engine {

// The strength of each level below full strength on the Elo scale of the
// limited-strength mode of a reference engine, as tools/level-calibration
// measured it at 10 s + 0.1 s a game (docs/levels.md): the ratings of the
// levels measured (6, 9, 12, 15, 18, 19), straight lines between them. 18
// and 19 measured in reverse order within their intervals and share their
// pooled rating. UCI_Elo asks for a level by this scale. The levels below
// LOWEST_RATED_LEVEL lost every game to the weakest reference there is and
// have no rating (0 here).
inline constexpr int LOWEST_RATED_LEVEL = 6;
inline constexpr int LEVEL_ELO[FULL_STRENGTH] = {0,    0,    0,    0,    0,    0,    1159, 1224, 1288, 1353,
                                                 1395, 1437, 1479, 1506, 1532, 1559, 1622, 1685, 1748, 1748};
// The level whose Elo UCI_Elo starts at.
inline constexpr int LEVEL_ELO_DEFAULT = 12;

// The strongest rated level whose Elo is at most `elo`, LOWEST_RATED_LEVEL
// below them all (of two levels rated alike, the stronger).
int levelForElo(int elo);

// Root lines a weakened level chooses among.
inline constexpr int LEVEL_LINES = 4;

// The limits of a search at `level`: no more than levelDepth(level) plies,
// at most its share of the time, and at least LEVEL_LINES root lines.
// FULL_STRENGTH (or above) changes nothing.
searchLimits limitsAtLevel(const searchLimits& limits, int level);

// Deepest iteration at `level`: 1 at level 0, 6 at level 19.
int levelDepth(int level);

// The largest handicap, in the engine's value units (a pawn is 1000), that
// `level` adds to a line's value at random: 6 pawns at level 0, none at
// full strength.
int levelHandicap(int level);

// What a line loses against the best one, as a level weighs it: a missed
// mate or a great material swing counts as LEVEL_LOSS_CAP, so that a large
// handicap can hide it too.
inline constexpr int LEVEL_LOSS_CAP = 5000;

// Which of `count` root values (best first) `level` plays: the index of the
// line whose capped loss against the best is smallest once each line gets a
// handicap drawn from `random`; 0 at full strength, where nothing is drawn.
int levelChoice(int level, const int* values, int count, randomSource* random);

}  // namespace engine
