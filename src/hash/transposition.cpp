// The table's memory, probe and store. Values and bounds are kept from
// White's point of view so that searches for either colour (own move,
// pondering, analysis) share the table.
#include "hash/transposition.h"

#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "state/make_move.h"

namespace engine {

namespace {

constexpr long long MEGABYTE = 1048576;
constexpr int SLOTS_IN_PERMILL = 1000;
// The low bits of a slot's origin say where it was written; a team's stamp
// sits above them.
constexpr int ORIGIN_BITS = 4;

// Searches on several threads share a table: every field is read and
// written whole, as a relaxed atomic, which costs a plain load or store.
template <typename T>
T load(const T& field) {
  // atomic_ref takes no const object here, so the const is cast away; the field is still only
  // read.
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

template <typename T>
void store(T& field, T value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

std::size_t tableBytes(const transpositionTable& t) { return static_cast<std::size_t>(t.megabytes * MEGABYTE); }

// Upper and lower bounds trade places when the view changes colour.
int boundForView(int bound, char engineSide) {
  // Negating a value turns "at most" into "at least". The swap is its own inverse, so the same
  // call serves storing and probing.
  if (engineSide != 'B' || bound == BOUND_EXACT) return bound;
  return bound == BOUND_UPPER ? BOUND_LOWER : BOUND_UPPER;
}

}  // namespace

transpositionTable::~transpositionTable() {
  // The slots go back to the source they came from, which may differ from the one set for the next
  // resize.
  if (slots) source.release(slots, tableBytes(*this));
}

void* obtainHeapTableMemory(std::size_t bytes) {
  // aligned_alloc needs a power of two as alignment, so the size of hashEntry must stay one. The
  // zero fill makes every slot count as unused in transpositionPermill.
  void* memory = std::aligned_alloc(sizeof(hashEntry), bytes);
  if (memory) std::memset(memory, 0, bytes);
  return memory;
}

void releaseHeapTableMemory(void* memory, std::size_t) { std::free(memory); }

// Takes effect at the next resize; the present slots keep the source that must release them.
void useTableMemory(transpositionTable* table, tableMemory source) { table->memory = source; }

// Swaps in a new, larger or smaller table without carrying entries over. No search may be using
// the table meanwhile, since its slots are released.
int resizeTransposition(transpositionTable* table, long long megabytes) {
  if (megabytes < MIN_TABLE_MEGABYTES || megabytes > MAX_TABLE_MEGABYTES) {
    table->failure = "size out of range";
    return 0;
  }
  // Rounds down to a power of two, so 100 megabytes become 64. The mask below can then pick a slot
  // with a plain AND.
  long long size = 1;
  while (size * 2 <= megabytes) size *= 2;
  const std::size_t bytes = static_cast<std::size_t>(size * MEGABYTE);
  // The new memory is obtained before the old is released: a failure leaves the old table usable,
  // but both exist for a moment.
  void* obtained = table->memory.obtain(bytes);
  if (!obtained) {
    table->failure = "not enough memory";
    return 0;
  }
  // tableBytes must still see the old size, so megabytes is updated only after this release.
  if (table->slots) table->source.release(table->slots, tableBytes(*table));
  table->slots = static_cast<hashEntry*>(obtained);
  table->mask = bytes / sizeof(hashEntry) - 1;
  table->megabytes = size;
  table->source = table->memory;
  return 1;
}

const char* transpositionFailure(const transpositionTable& table) { return table.failure; }

void clearTransposition(transpositionTable* table) {
  // This clears with plain writes, not the atomic ones above, so it must not run beside a search.
  if (table->slots) std::memset(static_cast<void*>(table->slots), 0, tableBytes(*table));
}

int transpositionPermill(const transpositionTable& table) {
  if (!table.slots) return 0;
  // Only the first slots are sampled, which keeps the call cheap enough for every info line.
  const std::uint64_t counted = table.mask + 1 < SLOTS_IN_PERMILL ? table.mask + 1 : SLOTS_IN_PERMILL;
  int used = 0;
  for (std::uint64_t i = 0; i < counted; ++i) {
    used += load(table.slots[i].keyLow) != 0 || load(table.slots[i].keyHigh) != 0;
  }
  return used;
}

namespace {

// A slot's fields as one search read them, and the check that ties them to
// the key: a slot that two searches wrote at once holds fields of both, and
// then its key no longer matches.
struct slotView {
  unsigned keyLow, keyHigh;
  int depth, bound, singleReply, value, bestMove;
};

// The rotations and shifts move the fields to different bits, so that equal changes in two of them
// do not simply cancel. The origin is left out, and slotView does not carry it either.
unsigned fieldCheck(int depth, int bound, int singleReply, int value, int bestMove) {
  const auto bits = [](int field) { return static_cast<unsigned>(field); };
  return bits(value) ^ std::rotl(bits(depth), 8) ^ std::rotl(bits(bestMove), 16) ^ bits(bound) << 28 ^
         bits(singleReply) << 30;
}

slotView read(const hashEntry& slot) {
  slotView view{load(slot.keyLow),      load(slot.keyHigh), load(slot.depth),   load(slot.bound),
                load(slot.singleReply), load(slot.value),   load(slot.bestMove)};
  // XOR with the same check undoes what write did, giving back the real high key when all the
  // fields belong together.
  view.keyHigh ^= fieldCheck(view.depth, view.bound, view.singleReply, view.value, view.bestMove);
  return view;
}

void write(hashEntry& slot, unsigned keyLow, unsigned keyHigh, int depth, int bound, int singleReply, int value,
           int origin, int bestMove) {
  store(slot.keyLow, keyLow);
  store(slot.keyHigh, keyHigh ^ fieldCheck(depth, bound, singleReply, value, bestMove));
  store(slot.depth, depth);
  store(slot.bound, bound);
  store(slot.singleReply, singleReply);
  store(slot.value, value);
  store(slot.origin, origin);
  store(slot.bestMove, bestMove);
}

}  // namespace

// The raw field is mixed with the check, so the high key has to be read through the view.
unsigned storedKeyHigh(const hashEntry& slot) { return read(slot).keyHigh; }

// Returns a value that settles the node, ILLEGALVAL, or NOVAL when the node must be searched. Even
// with NOVAL a matching slot may have supplied *hashMove.
int probeHash(const transpositionTable& table, int depth, int alpha, int beta, unsigned keyLow, unsigned keyHigh,
              char engineSide, int* singleReply, int* hashMove) {
  const hashEntry& entry = table.slots[keyLow & table.mask];
  // A cheap rejection before the other fields are loaded. Another thread may write the slot in
  // between, so the low key is compared again after the full read.
  if (load(entry.keyLow) != keyLow) return NOVAL;
  const slotView slot = read(entry);
  if (slot.keyLow != keyLow || slot.keyHigh != keyHigh) return NOVAL;
  // Tested before the change of view, because this marker is stored without a sign change for
  // either colour.
  if (slot.value == ILLEGALVAL) return ILLEGALVAL;
  const int value = engineSide == 'B' ? -slot.value : slot.value;
  const int bound = boundForView(slot.bound, engineSide);
  // Mate-class values answer whatever the depth.
  if (value == HASHMATEVAL) {
    if (value > beta && bound != BOUND_UPPER) return value;
  } else if (value == -HASHMATEVAL) {
    if (value < alpha && bound != BOUND_LOWER) return value;
  } else if (slot.depth >= depth) {
    // An exact value answers for any window, whereas a bound must lie strictly outside it: with
    // alpha 50, an upper bound of 40 answers but one of 50 does not.
    if (bound == BOUND_EXACT) return value;
    if (bound == BOUND_UPPER && value < alpha) return value;
    if (bound == BOUND_LOWER && value > beta) return value;
  }
  if (hashMove) {
    *hashMove = slot.bestMove;
    // The flag is only ever set here, so the caller must give it a starting value.
    if (singleReply && slot.singleReply == 1) *singleReply = 1;
  }
  return NOVAL;
}

// NOVAL also comes back from a matching slot that was stored without a best move.
int tableMove(const transpositionTable& table, std::uint64_t key) {
  const unsigned keyLow = static_cast<unsigned>(key), keyHigh = static_cast<unsigned>(key >> 32);
  const hashEntry& entry = table.slots[keyLow & table.mask];
  if (load(entry.keyLow) != keyLow) return NOVAL;
  const slotView slot = read(entry);
  if (slot.keyLow != keyLow || slot.keyHigh != keyHigh || slot.value == ILLEGALVAL) return NOVAL;
  return slot.bestMove;
}

void recordHash(transpositionTable& table, int origin, unsigned keyLow, unsigned keyHigh, int depth, int bound,
                char engineSide, int value, int singleReply, const move* bestMove) {
  if (value == NOVAL) return;
  if (bestMove && bestMove->enPassant == 1) return;
  hashEntry& entry = table.slots[keyLow & table.mask];
  const int compact = bestMove ? compactOf(*bestMove) : NOVAL;
  // A mate-class slot of the same position stays; at most its move changes.
  const slotView slot = load(entry.keyLow) == keyLow ? read(entry) : slotView{};
  if (slot.keyLow == keyLow && slot.keyHigh == keyHigh && (slot.value == HASHMATEVAL || slot.value == -HASHMATEVAL)) {
    if (bestMove && value == slot.value) {
      write(entry, keyLow, keyHigh, slot.depth, slot.bound, slot.singleReply, slot.value, load(entry.origin), compact);
    }
    return;
  }
  if (table.teamStamp) {
    // Several threads fill the table faster than one, with positions one
    // thread would not have reached: a slot keeps the deeper of two
    // positions of the same search.
    const unsigned stamp = static_cast<unsigned>(load(entry.origin)) >> ORIGIN_BITS;
    if (stamp == table.teamStamp && load(entry.keyLow) != keyLow && load(entry.depth) > depth) return;
    origin |= static_cast<int>(table.teamStamp << ORIGIN_BITS);
  }
  const int viewBound = boundForView(bound, engineSide);
  if (value == ILLEGALVAL) {
    write(entry, keyLow, keyHigh, depth, viewBound, singleReply, ILLEGALVAL, origin, NOVAL);
    return;
  }
  int stored = value, storedDepth = depth;
  if (value >= HASHMATEVAL) {
    storedDepth = INT_MAX;
    stored = HASHMATEVAL;
  } else if (value <= -HASHMATEVAL) {
    storedDepth = INT_MAX;
    stored = -HASHMATEVAL;
  }
  write(entry, keyLow, keyHigh, storedDepth, viewBound, singleReply, engineSide == 'B' ? -stored : stored, origin,
        compact);
}

}  // namespace engine
