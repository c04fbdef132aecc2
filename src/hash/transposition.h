// The transposition table: 2^20 slots addressed by the low 20 bits of the
// position's key, one position per slot, the newest result winning except
// over a mate-class slot of the same position. Never cleared.
#pragma once

#include <array>
#include <cstdint>

#include "state/records.h"

namespace engine {

// One slot, eight 32-bit fields.
struct hashEntry {
  unsigned keyLow, keyHigh;  // the position's key
  int depth;                 // remaining depth searched; 2147483647 for a mate-class value
  int bound;                 // 0 exact, 1 upper, 2 lower; from White's point of view
  int singleReply;           // 1 when the position had a single move to play
  int value;                 // White's point of view; mates clamped to +-HASHMATEVAL; ILLEGALVAL as is
  int origin;                // where in the search the slot was written (1..9); nothing reads it
  int bestMove;              // compactMove, NOVAL for none
};
static_assert(sizeof(hashEntry) == 32, "a slot is eight 32-bit fields");

inline constexpr int TABLE_SLOTS = 1 << 20;
extern const std::array<hashEntry, TABLE_SLOTS>& transposition;  // written only by recordHash

// An answer usable as the node's value, ILLEGALVAL, or NOVAL for none. When
// the slot holds the position but does not answer, its move goes to
// *hashMove and a set single-reply flag to *singleReply (either may be null).
int probeHash(int depth, int alpha, int beta, unsigned keyLow, unsigned keyHigh, char engineSide,
              int* singleReply, int* hashMove);

// Starts loading the slot of `key` into the cache, ahead of its probe.
void prefetchSlot(std::uint64_t key);

// Stores a result; `value` and `bound` are from the engine's point of view.
// A NOVAL value, and a best move that captures en passant, store nothing.
void recordHash(int origin, unsigned keyLow, unsigned keyHigh, int depth, int bound, char engineSide,
                int value, int singleReply, const move* bestMove);

}  // namespace engine
