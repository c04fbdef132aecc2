// Strength levels below full strength, for a person who wants an opponent
// of their own size. A level thinks like a slower player: it spends a share
// of its clock as full strength would, more in a busy position, but searches
// only as many nodes as its speed allows in that time, so that it plays
// better with more time, as a person does, without becoming full strength
// at slow controls. It looks at several root lines and plays one of them
// chosen with a random handicap on their values: the weaker the level, the
// larger the handicap, so a weak level sometimes leaves a piece or a short
// mate on the board. The weakest levels also overlook some captures at the
// root, so that they sometimes let a free piece stand. What a level reports
// last is the line it plays. Below full strength a search runs on one
// thread whatever the thread count: a level plays alike on every machine
// set-up, and its randomness is the search object's own seeded stream.
#pragma once

#include <cstdint>

#include "hash/random.h"
#include "search/search_hooks.h"

namespace engine {

// The strength of each level below full strength on the Elo scale of the
// limited-strength mode of a reference engine, as tools/level-calibration
// measured it at 10 s + 0.1 s and at 60 s + 0.6 s a game together
// (docs/levels.md): levels 10 to 19 and UCI_Elo 1400 and 1700 against the
// reference, every pair of neighbours from 0-1 to 18-19 against each
// other, and level 19 against full strength; levels 17 and 18 share the
// Elo of their pool, as the fit put 18 a little below 17. UCI_Elo asks for
// a strength by this scale and covers LOWEST_RATED_LEVEL to
// HIGHEST_RATED_LEVEL.
inline constexpr int LOWEST_RATED_LEVEL = 0;
inline constexpr int HIGHEST_RATED_LEVEL = 19;
inline constexpr int LEVEL_ELO[FULL_STRENGTH] = {612,  668,  756,  830,  946,  998,  1058, 1139, 1181, 1285,
                                                 1363, 1438, 1496, 1578, 1605, 1711, 1780, 1814, 1814, 1860};
// The level whose Elo UCI_Elo starts at.
inline constexpr int LEVEL_ELO_DEFAULT = 15;

// A strength below full strength: a level, and how many LEVEL_PARTS of the
// way to the next level up it plays. Each of a level's settings moves that
// share of the way to the next level's (its nodes by a like factor), so
// that UCI_Elo can name the strengths between two levels. Skill Level names
// whole levels; a bare level converts.
inline constexpr int LEVEL_PARTS = 100;
struct levelStrength {
  levelStrength(int wholeLevel, int partOfNext = 0) : level(wholeLevel), part(partOfNext) {}
  int level;
  int part;  // 0 to LEVEL_PARTS - 1
};

// The strength `elo` names, in LEVEL_PARTS of a level (level * LEVEL_PARTS
// + part): between two rated levels, as far from the weaker one as `elo`
// lies between their LEVEL_ELO; an Elo that levels share names the weakest
// of them; outside the rated levels, the nearest end.
int levelForElo(int elo);

// Root lines a level with a handicap chooses among.
inline constexpr int LEVEL_LINES = 4;

// The think time a level's search is measured against when nothing gives
// it a clock (a depth or node search, analysis): one second.
inline constexpr std::int64_t LEVEL_REFERENCE_TIME = 1000;

// The limits of a search at `strength` among `choices` root moves (those
// allowed): no deeper than levelDepth, at least levelLines root lines,
// levelNodes(strength, think time) nodes paid for each line
// (levelLineCost), within the time plan's own limits, and under a clock an
// answer no sooner than the think time (levelThinkTime) unless the move is
// forced. FULL_STRENGTH (or above) changes nothing.
searchLimits limitsAtLevel(const searchLimits& limits, levelStrength strength, int choices);

// How long a level thinks under `limits` (the time manager's plan) among
// `choices` root moves, in milliseconds: the plan's soft limit scaled by
// how busy the position is (half of it with a dozen moves or fewer, twice it
// with four dozen or more), never beyond the hard limit; a fixed move time
// whole; 0 for a forced move; NO_TIME_LIMIT without a time limit.
std::int64_t levelThinkTime(const searchLimits& limits, int choices);

// The nodes `strength` searches on one root line in `thinkTime` milliseconds
// (NO_TIME_LIMIT: LEVEL_REFERENCE_TIME): a level up is 1.618 times as fast
// from level 10 up and 1.4 times below it, and the nodes grow as the time
// to the power 0.4, so that six times the time gives about twice the nodes.
std::int64_t levelNodes(levelStrength strength, std::int64_t thinkTime);

// The nodes `lines` root lines take where one line takes `nodes`: each line
// beyond the first half as many again, as searching several lines costs to
// a given depth. A level's budget pays for its lines, so that its depth does
// not drop where a level up searches more of them.
std::int64_t levelLineCost(std::int64_t nodes, int lines);

// Deepest iteration at `strength`: 3 at level 0, one more every two levels
// up to 10 at level 14, then two more a level, 20 at level 19.
int levelDepth(levelStrength strength);

// Root lines `strength` searches: LEVEL_LINES while its handicap is
// large, 2 while it is small, 1 at level 19, which has none.
int levelLines(levelStrength strength);

// The largest handicap, in the engine's value units (a pawn is 1000), that
// `strength` adds to a line's value at random: 3.84 pawns at level 0,
// shrinking by a like factor a level to 1.35 at level 10, then as the
// square of the levels left below 19; none at level 19.
int levelHandicap(levelStrength strength);

// The chance, in percent, that `strength` overlooks the captures of one
// enemy piece at the root of a search: 24 at level 0, 2 at level 7, none
// from level 8 up.
int levelOverlookPercent(levelStrength strength);

// Which of the root moves `strength` sees: overlooked[i] is set to 1 for each
// capture (captures[i] the captured square, -1 for a quiet move) whose
// square the level overlooks, drawn once a square from `random`. Nothing is
// drawn or overlooked where levelOverlookPercent is 0, nor when every move
// would be overlooked.
void levelOverlooks(levelStrength strength, const int* captures, int count, randomSource* random, int* overlooked);

// What a line loses against the best one, as a level weighs it: a missed
// mate or a great material swing counts as LEVEL_LOSS_CAP, so that a large
// handicap can hide it too.
inline constexpr int LEVEL_LOSS_CAP = 3000;

// Which of `count` root values (best first) `strength` plays: the index of the
// line whose capped loss against the best is smallest once each line gets a
// handicap drawn from `random`; 0 at full strength, where nothing is drawn.
int levelChoice(levelStrength strength, const int* values, int count, randomSource* random);

// 1 when a level's search with `nodes` searched so far starts another
// iteration within its node budget `budget` (searchLimits::levelNodes): the
// next depth is taken to cost about five times the nodes so far.
int levelIterationFits(std::int64_t nodes, std::int64_t budget);

// A level's iteration that runs past this many times its budget is cut.
inline constexpr int LEVEL_NODE_OVERRUN = 3;

}  // namespace engine
