// One-time preparation of the engine's start-up tables, and the engine's own
// transposition table and search object, which every mode uses for the run.
#pragma once

#include "hash/random.h"
#include "hash/transposition.h"
#include "search/search_state.h"

namespace engine {

// Fills the Zobrist keys from a random stream seeded with `seed`, builds
// the move vectors and gives the engine's table its
// start-up size (DEFAULT_TABLE_MEGABYTES, from the platform's memory), in
// that order; the engine's search object then draws on where the keys left
// the stream. The program passes the time of day; tests and tools pass a
// constant so that their runs repeat. Called again, it starts the search
// object afresh and empties the table.
void prepareEngine(unsigned seed);

// The table the engine's searches share, sized by the Hash option and the
// xboard memory command.
transpositionTable& engineTable();

// The engine's search object; it searches over engineTable().
searchState& engineSearch();

// The random stream as prepareEngine left it, for further search objects.
const randomSource& engineRandom();

// Threads the engine's searches use: 1 (the start-up value) searches alone,
// more add helpers beside it over the same table. Only between searches.
inline constexpr int MAX_THREADS = 256;
void setEngineThreads(int threads);
int engineThreads();

}  // namespace engine
