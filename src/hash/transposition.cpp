// The table's memory, probe and store. Values and bounds are kept from
// White's point of view so that searches for either colour (own move,
// pondering, analysis) share the table.
#include "hash/transposition.h"

#include <climits>
#include <cstring>

#include "state/make_move.h"

namespace engine {

namespace {

constexpr long long MEGABYTE = 1048576;
constexpr int SLOTS_IN_PERMILL = 1000;

transpositionTable table{nullptr, 0, 0};
tableMemory memory{nullptr, nullptr};
// What gave the table in place: it goes back there.
tableMemory tableSource{nullptr, nullptr};
const char* failure = "";

std::size_t tableBytes(const transpositionTable& t) { return static_cast<std::size_t>(t.megabytes * MEGABYTE); }

// Upper and lower bounds trade places when the view changes colour.
int boundForView(int bound, char engineSide) {
  if (engineSide != 'B' || bound == BOUND_EXACT) return bound;
  return bound == BOUND_UPPER ? BOUND_LOWER : BOUND_UPPER;
}

}  // namespace

const transpositionTable& transposition = table;

void useTableMemory(tableMemory source) { memory = source; }

int resizeTransposition(long long megabytes) {
  if (megabytes < MIN_TABLE_MEGABYTES || megabytes > MAX_TABLE_MEGABYTES) {
    failure = "size out of range";
    return 0;
  }
  long long size = 1;
  while (size * 2 <= megabytes) size *= 2;
  const std::size_t bytes = static_cast<std::size_t>(size * MEGABYTE);
  void* obtained = memory.obtain(bytes);
  if (!obtained) {
    failure = "not enough memory";
    return 0;
  }
  if (table.slots) tableSource.release(table.slots, tableBytes(table));
  table.slots = static_cast<hashEntry*>(obtained);
  table.mask = bytes / sizeof(hashEntry) - 1;
  table.megabytes = size;
  tableSource = memory;
  return 1;
}

const char* transpositionFailure() { return failure; }

void clearTransposition() {
  if (table.slots) std::memset(static_cast<void*>(table.slots), 0, tableBytes(table));
}

int transpositionPermill() {
  int used = 0;
  for (int i = 0; i < SLOTS_IN_PERMILL; ++i) used += table.slots[i].keyLow != 0 || table.slots[i].keyHigh != 0;
  return used;
}

void prefetchSlot(std::uint64_t key) { __builtin_prefetch(&table.slots[key & table.mask]); }

int probeHash(int depth, int alpha, int beta, unsigned keyLow, unsigned keyHigh, char engineSide, int* singleReply,
              int* hashMove) {
  const hashEntry& slot = table.slots[keyLow & table.mask];
  if (slot.keyLow != keyLow || slot.keyHigh != keyHigh) return NOVAL;
  if (slot.value == ILLEGALVAL) return ILLEGALVAL;
  const int value = engineSide == 'B' ? -slot.value : slot.value;
  const int bound = boundForView(slot.bound, engineSide);
  // Mate-class values answer whatever the depth.
  if (value == HASHMATEVAL) {
    if (value > beta && bound != BOUND_UPPER) return value;
  } else if (value == -HASHMATEVAL) {
    if (value < alpha && bound != BOUND_LOWER) return value;
  } else if (slot.depth >= depth) {
    if (bound == BOUND_EXACT) return value;
    if (bound == BOUND_UPPER && value < alpha) return value;
    if (bound == BOUND_LOWER && value > beta) return value;
  }
  if (hashMove) {
    *hashMove = slot.bestMove;
    if (singleReply && slot.singleReply == 1) *singleReply = 1;
  }
  return NOVAL;
}

void recordHash(int origin, unsigned keyLow, unsigned keyHigh, int depth, int bound, char engineSide, int value,
                int singleReply, const move* bestMove) {
  if (value == NOVAL) return;
  if (bestMove && bestMove->enPassant == 1) return;
  hashEntry& slot = table.slots[keyLow & table.mask];
  const int compact =
      bestMove ? makeCompactMove(bestMove->fromFile, bestMove->fromRank, bestMove->toFile, bestMove->toRank) : NOVAL;
  // A mate-class slot of the same position stays; at most its move changes.
  if (slot.keyLow == keyLow && slot.keyHigh == keyHigh && (slot.value == HASHMATEVAL || slot.value == -HASHMATEVAL)) {
    if (bestMove && value == slot.value) slot.bestMove = compact;
    return;
  }
  slot.keyLow = keyLow;
  slot.keyHigh = keyHigh;
  slot.bound = boundForView(bound, engineSide);
  slot.singleReply = singleReply;
  slot.origin = origin;
  if (value == ILLEGALVAL) {
    slot.value = ILLEGALVAL;
    slot.depth = depth;
    slot.bestMove = NOVAL;
    return;
  }
  int stored = value;
  slot.depth = depth;
  if (value >= HASHMATEVAL) {
    slot.depth = INT_MAX;
    stored = HASHMATEVAL;
  } else if (value <= -HASHMATEVAL) {
    slot.depth = INT_MAX;
    stored = -HASHMATEVAL;
  }
  slot.value = engineSide == 'B' ? -stored : stored;
  slot.bestMove = compact;
}

}  // namespace engine
