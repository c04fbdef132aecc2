// The transposition table: a power-of-two number of slots addressed by the
// low bits of the position's key, one position per slot, the newest result
// winning except over a mate-class slot of the same position. Slots live
// from move to move and game to game; only a resize or a clear empties them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/records.h"

namespace engine {

// One slot, eight 32-bit fields.
struct hashEntry {
  unsigned keyLow, keyHigh;  // the position's key
  int depth;                 // remaining depth searched; 2147483647 for a mate-class value
  int bound;                 // BOUND_EXACT, BOUND_UPPER or BOUND_LOWER; from White's point of view
  int singleReply;           // 1 when the position had a single move to play
  int value;                 // White's point of view; mates clamped to +-HASHMATEVAL; ILLEGALVAL as is
  int origin;                // where in the search the slot was written (1..9); nothing reads it
  int bestMove;              // compactMove, NOVAL for none
};
static_assert(sizeof(hashEntry) == 32, "a slot is eight 32-bit fields");

// Table sizes in MiB (1048576 bytes). The table takes the largest
// power-of-two number of slots that fits: 32 MiB is 2^20 slots.
inline constexpr long long DEFAULT_TABLE_MEGABYTES = 32;
inline constexpr long long MIN_TABLE_MEGABYTES = 1;
inline constexpr long long MAX_TABLE_MEGABYTES = 65536;

// The table as it stands. Empty (no slots) until prepareEngine sizes it;
// written only by the functions of this header.
struct transpositionTable {
  hashEntry* slots;     // mask + 1 slots
  std::uint64_t mask;   // the slot of a key is key & mask
  long long megabytes;  // the table's size in MiB
};
extern const transpositionTable& transposition;

// Where a table's memory comes from. `obtain` returns `bytes` of zeroed
// memory aligned to at least a slot, or null when there is none to be had;
// `release` takes back what `obtain` gave, with the same byte count.
struct tableMemory {
  void* (*obtain)(std::size_t bytes);
  void (*release)(void* memory, std::size_t bytes);
};

// The source of every later table's memory. The table in place goes back
// to the source that gave it.
void useTableMemory(tableMemory source);

// Replaces the table by an empty one of `megabytes` MiB, rounded down to a
// power of two; MIN_TABLE_MEGABYTES..MAX_TABLE_MEGABYTES. Returns 1, or 0
// when the size is out of range or its memory cannot be had: the old table
// then stays as it was, and transpositionFailure() says why. It allocates,
// so it is never called during a search.
int resizeTransposition(long long megabytes);

// A short reason for the last resize that returned 0 ("" before any).
const char* transpositionFailure();

// Empties every slot.
void clearTransposition();

// How many of the first 1000 slots hold a position, 0..1000.
int transpositionPermill();

// An answer usable as the node's value, ILLEGALVAL, or NOVAL for none. When
// the slot holds the position but does not answer, its move goes to
// *hashMove and a set single-reply flag to *singleReply (either may be null).
int probeHash(int depth, int alpha, int beta, unsigned keyLow, unsigned keyHigh, char engineSide, int* singleReply,
              int* hashMove);

// Starts loading the slot of `key` into the cache, ahead of its probe.
void prefetchSlot(std::uint64_t key);

// Stores a result; `value` and `bound` are from the engine's point of view.
// A NOVAL value, and a best move that captures en passant, store nothing.
void recordHash(int origin, unsigned keyLow, unsigned keyHigh, int depth, int bound, char engineSide, int value,
                int singleReply, const move* bestMove);

}  // namespace engine
