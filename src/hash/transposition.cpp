// Probe and store. Values and bounds are kept from White's point of view so
// that searches for either colour (own move, pondering, analysis) share the table.
#include "hash/transposition.h"

#include <climits>

#include "state/make_move.h"

namespace engine {

namespace {

// Aligned to a large page so that the table can live in large pages.
alignas(1 << 21) std::array<hashEntry, TABLE_SLOTS> slots{};

// Upper and lower bounds trade places when the view changes colour.
int boundForView(int bound, char engineSide) {
  if (engineSide != 'B' || bound == 0) return bound;
  return bound == 1 ? 2 : 1;
}

}  // namespace

const std::array<hashEntry, TABLE_SLOTS>& transposition = slots;

void prefetchSlot(std::uint64_t key) { __builtin_prefetch(&slots[key & (TABLE_SLOTS - 1)]); }

int probeHash(int depth, int alpha, int beta, unsigned keyLow, unsigned keyHigh, char engineSide,
              int* singleReply, int* hashMove) {
  const hashEntry& slot = slots[keyLow & (TABLE_SLOTS - 1)];
  if (slot.keyLow != keyLow || slot.keyHigh != keyHigh) return NOVAL;
  if (slot.value == ILLEGALVAL) return ILLEGALVAL;
  const int value = engineSide == 'B' ? -slot.value : slot.value;
  const int bound = boundForView(slot.bound, engineSide);
  // Mate-class values answer whatever the depth.
  if (value == HASHMATEVAL) {
    if (value > beta && bound != 1) return value;
  } else if (value == -HASHMATEVAL) {
    if (value < alpha && bound != 2) return value;
  } else if (slot.depth >= depth) {
    if (bound == 0) return value;
    if (bound == 1 && value < alpha) return value;
    if (bound == 2 && value > beta) return value;
  }
  if (hashMove) {
    *hashMove = slot.bestMove;
    if (singleReply && slot.singleReply == 1) *singleReply = 1;
  }
  return NOVAL;
}

void recordHash(int origin, unsigned keyLow, unsigned keyHigh, int depth, int bound, char engineSide,
                int value, int singleReply, const move* bestMove) {
  if (value == NOVAL) return;
  if (bestMove && bestMove->enPassant == 1) return;
  hashEntry& slot = slots[keyLow & (TABLE_SLOTS - 1)];
  const int compact =
      bestMove ? makeCompactMove(bestMove->fromFile, bestMove->fromRank, bestMove->toFile, bestMove->toRank)
               : NOVAL;
  // A mate-class slot of the same position stays; at most its move changes.
  if (slot.keyLow == keyLow && slot.keyHigh == keyHigh &&
      (slot.value == HASHMATEVAL || slot.value == -HASHMATEVAL)) {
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
