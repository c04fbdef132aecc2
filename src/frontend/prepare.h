// One-time preparation of the engine's start-up tables.
#pragma once

namespace engine {

// Seeds rand() with `seed`, fills the Zobrist keys, builds the move vectors
// and sets MINMATINGVAL, in that order. The program passes the time of day;
// tests and tools pass a constant so that their runs repeat.
void prepareEngine(unsigned seed);

}  // namespace engine
