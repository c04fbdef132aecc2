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
// measures it; UCI_Elo asks for a level by this scale. PROVISIONAL.
inline constexpr int LEVEL_ELO[FULL_STRENGTH] = {800,  870,  940,  1010, 1080, 1150, 1220, 1290, 1360, 1430,
                                                 1500, 1570, 1640, 1710, 1780, 1850, 1920, 1990, 2060, 2130};
// The level whose Elo UCI_Elo starts at.
inline constexpr int LEVEL_ELO_DEFAULT = 10;

// The strongest level whose Elo is at most `elo` (level 0 below them all).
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
