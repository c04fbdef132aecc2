// One-time preparation of the engine's start-up tables.
#pragma once

namespace engine {

// Seeds rand() with `seed`, fills the Zobrist keys, builds the move vectors,
// sets MINMATINGVAL and gives the transposition table its start-up size
// (DEFAULT_TABLE_MEGABYTES, from the platform's memory), in that order. The program passes the time of day;
// tests and tools pass a constant so that their runs repeat.
void prepareEngine(unsigned seed);

}  // namespace engine
