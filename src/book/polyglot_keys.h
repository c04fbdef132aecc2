// Keys of positions as books in the Polyglot format store them.
#pragma once

#include <cstdint>

#include "state/records.h"

namespace engine {

inline constexpr int POLYGLOT_KEY_COUNT = 781;

// The format's random number at `index` (0 to 780).
std::uint64_t polyglotRandom(int index);

// The key of the position on `board`, reached by `lastMove`, `side` to move.
std::uint64_t polyglotKey(const char* board, const move& lastMove, char side);

}  // namespace engine
