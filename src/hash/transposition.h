// The transposition table: a power-of-two number of slots addressed by the
// low bits of the position's key, one position per slot, the newest result
// winning except over a mate-class slot of the same position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/records.h"

namespace engine {

// One slot, eight 32-bit fields. Searches on several threads may share a
// table: each field is read and written whole, and keyHigh is kept mixed
// with a check of the fields a probe reads, so that a slot holding the
// fields of two stores at once answers no key.
struct hashEntry {
  unsigned keyLow;           // the position's key, low half
  unsigned keyHigh;          // its high half, XOR the check of depth, bound, singleReply, value and bestMove
  int depth;                 // remaining depth searched; 2147483647 for a mate-class value
  int bound;                 // BOUND_EXACT, BOUND_UPPER or BOUND_LOWER; from White's point of view
  int singleReply;           // 1 when the position had a single move to play
  int value;                 // White's point of view; mates clamped to +-HASHMATEVAL; ILLEGALVAL as is
  int origin;                // where in the search the slot was written (1..9); nothing reads it
  int bestMove;              // compactMove, NOVAL for none
};
static_assert(sizeof(hashEntry) == 32, "a slot is eight 32-bit fields");

// The high half of the key that `slot` answers.
unsigned storedKeyHigh(const hashEntry& slot);

// Table sizes in MiB (1048576 bytes). The table takes the largest
// power-of-two number of slots that fits: 32 MiB is 2^20 slots.
inline constexpr long long DEFAULT_TABLE_MEGABYTES = 32;
inline constexpr long long MIN_TABLE_MEGABYTES = 1;
inline constexpr long long MAX_TABLE_MEGABYTES = 65536;

// Where a table's memory comes from. `obtain` returns `bytes` of zeroed
// memory aligned to at least a slot, or null when there is none to be had;
// `release` takes back what `obtain` gave, with the same byte count.
struct tableMemory {
  void* (*obtain)(std::size_t bytes);
  void (*release)(void* memory, std::size_t bytes);
};

// The heap, aligned to a slot: the source of a table nobody chose one for.
void* obtainHeapTableMemory(std::size_t bytes);
void releaseHeapTableMemory(void* memory, std::size_t bytes);
inline constexpr tableMemory HEAP_TABLE_MEMORY{obtainHeapTableMemory, releaseHeapTableMemory};

// A table: empty (no slots) until resizeTransposition sizes it; its slots
// live from move to move and game to game, and only a resize or a clear
// empties them. Written only by the functions of this header. Whoever owns a
// table lends it to the searches that share it, one search at a time.
struct transpositionTable {
  hashEntry* slots = nullptr;              // mask + 1 slots
  std::uint64_t mask = 0;                  // the slot of a key is key & mask
  long long megabytes = 0;                 // the table's size in MiB
  tableMemory memory = HEAP_TABLE_MEMORY;  // the source of the next resize's slots
  tableMemory source{};                    // what gave the slots in place: they go back there
  const char* failure = "";                // why the last resize that returned 0 did
  // While a team searches: the stamp of its search, written with every
  // slot, by which a slot keeps a deeper result of another position from
  // the same search. 0 for a search alone, whose newest result always wins.
  unsigned teamStamp = 0;

  transpositionTable() = default;
  transpositionTable(const transpositionTable&) = delete;
  transpositionTable& operator=(const transpositionTable&) = delete;
  ~transpositionTable();
};

// The source of every later resize's memory. The slots in place go back to
// the source that gave them.
void useTableMemory(transpositionTable* table, tableMemory source);

// Replaces the slots by empty ones, `megabytes` MiB rounded down to a power
// of two; MIN_TABLE_MEGABYTES..MAX_TABLE_MEGABYTES. Returns 1, or 0 when the
// size is out of range or its memory cannot be had: the old slots then stay
// as they were, and transpositionFailure() says why. It allocates, so it is
// never called during a search.
int resizeTransposition(transpositionTable* table, long long megabytes);

// A short reason for the last resize that returned 0 ("" before any).
const char* transpositionFailure(const transpositionTable& table);

// Empties every slot.
void clearTransposition(transpositionTable* table);

// How many of the first 1000 slots hold a position, 0..1000.
int transpositionPermill(const transpositionTable& table);

// The move the table keeps for the position with this key, as a
// compactMove, or NOVAL when it keeps none.
int tableMove(const transpositionTable& table, std::uint64_t key);

// An answer usable as the node's value, ILLEGALVAL, or NOVAL for none. When
// the slot holds the position but does not answer, its move goes to
// *hashMove and a set single-reply flag to *singleReply (either may be null).
int probeHash(const transpositionTable& table, int depth, int alpha, int beta, unsigned keyLow, unsigned keyHigh,
              char engineSide, int* singleReply, int* hashMove);

// Starts loading the slot of `key` into the cache, ahead of its probe.
inline void prefetchSlot(const transpositionTable& table, std::uint64_t key) {
  __builtin_prefetch(&table.slots[key & table.mask]);
}

// Stores a result; `value` and `bound` are from the engine's point of view.
// A NOVAL value, and a best move that captures en passant, store nothing.
void recordHash(transpositionTable& table, int origin, unsigned keyLow, unsigned keyHigh, int depth, int bound,
                char engineSide, int value, int singleReply, const move* bestMove);

}  // namespace engine
