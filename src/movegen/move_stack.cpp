// Move selection and principal-variation lines.
#include "movegen/move_stack.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

#include "state/make_move.h"

namespace engine {

move selectionSort(move* moves, int* values, int n) {
  int best = -1;
  int chosen = 0;
  for (int i = 0; i < n; ++i) {
    if (values[i] != NOVAL && values[i] > best) {
      best = values[i];
      chosen = i;
    }
  }
  values[chosen] = NOVAL;
  return moves[chosen];
}

namespace {

constexpr int PACK_SLOTS = 1024;
constexpr int PACK_VALUE_LIMIT = (1 << 20) - 1;

}  // namespace

moveOrder prepareOrdering(int* values, int n) {
  moveOrder order;
  if (n > PACK_SLOTS) return order;
  // Below zero selectionSort never prefers a value; above the limit the key
  // overflows. The limit is all ones below bit 20, so the values fit when
  // their bits together do.
  static_assert((PACK_VALUE_LIMIT & (PACK_VALUE_LIMIT + 1)) == 0, "the limit is a run of low ones");
  int bits = 0;
  for (int i = 0; i < n; ++i) bits |= values[i];
  if (bits < 0 || bits > PACK_VALUE_LIMIT) return order;
  // The first moves are taken from the three largest keys, found on the way.
  int first = -1, second = -1, third = -1;
  for (int i = 0; i < n; ++i) {
    const int key = values[i] * PACK_SLOTS + (PACK_SLOTS - 1 - i);
    values[i] = key;
    const int belowFirst = key < first ? key : first;
    first = key > first ? key : first;
    const int belowSecond = belowFirst < second ? belowFirst : second;
    second = belowFirst > second ? belowFirst : second;
    third = belowSecond > third ? belowSecond : third;
  }
  order.best[0] = first;
  order.best[1] = second;
  order.best[2] = third;
  order.packed = 1;
  return order;
}

namespace {

constexpr int SORT_AFTER = 2;
static_assert(SORT_AFTER + 1 <= sizeof(moveOrder::best) / sizeof(int),
              "a key for each move before the sort and for the one after");

int keyIndex(int key) { return PACK_SLOTS - 1 - (key & (PACK_SLOTS - 1)); }

move scanPlain(move* moves, int* values, int n, int* following) {
  int best = -1, chosen = -1;
  int second = -1, runnerUp = -1;
  for (int i = 0; i < n; ++i) {
    const int value = values[i];
    if (value == NOVAL) continue;
    if (value > best) {
      second = best;
      runnerUp = chosen;
      best = value;
      chosen = i;
    } else if (value > second) {
      second = value;
      runnerUp = i;
    }
  }
  if (chosen < 0) chosen = 0;
  *following = runnerUp;
  values[chosen] = NOVAL;
  return moves[chosen];
}

}  // namespace

move nextInOrder(move* moves, int* values, int n, moveOrder* order, int* following) {
  if (!order->packed) return scanPlain(moves, values, n, following);
  const int taken = order->taken++;
  if (taken < SORT_AFTER) {
    // A taken key becomes -1, below every key, for the sort.
    const int key = order->best[taken], next = order->best[taken + 1];
    const int chosen = key < 0 ? 0 : keyIndex(key);
    *following = next < 0 ? -1 : keyIndex(next);
    values[chosen] = -1;
    return moves[chosen];
  }
  if (!order->sorted) {
    std::sort(values, values + n, std::greater<int>());
    order->sorted = 1;
  }
  // Sorted at the third move: the key of move k stands at k - SORT_AFTER.
  const int position = taken - SORT_AFTER;
  const int left = n - SORT_AFTER;
  *following = position + 1 < left ? keyIndex(values[position + 1]) : -1;
  return moves[position < left ? keyIndex(values[position]) : 0];
}

void prependLine(searchLine* line, move first, const searchLine* rest) {
  int count = rest->moveCount;
  if (count > MAX_LINE - 1) count = MAX_LINE - 1;
  // Copy from the end so that `line` may be `rest` itself.
  for (int i = count; i > 0; --i) line->moves[i] = rest->moves[i - 1];
  line->moves[0] = first;
  line->moveCount = count + 1;
}

void prependLine(valueLine* line, move first, const valueLine* rest) {
  int count = rest->moveCount;
  if (count > MAX_LINE - 1) count = MAX_LINE - 1;
  std::memmove(line->moves + 1, rest->moves, static_cast<std::size_t>(count) * sizeof(int));
  line->moves[0] = compactOf(first);
  line->moveCount = count + 1;
}

}  // namespace engine
