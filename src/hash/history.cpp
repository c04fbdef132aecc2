// Pushes, pops and repetition counts on the position history.
#include "hash/history.h"

namespace engine {

void addPosition(positionHistory* history, std::uint64_t key, int searchPosition) {
  if (history->top >= HISTORY_END) {
    ++history->refused;
    return;
  }
  history->key[history->top++] = key;
  // Game keys must go in while no search keys are stacked, since base rises by one and would
  // otherwise take in a search key.
  if (!searchPosition) ++history->base;
}

void removePosition(positionHistory* history, int searchPosition) {
  if (history->refused > 0) {
    --history->refused;
    return;
  }
  if (history->top <= HISTORY_FIRST) return;
  --history->top;
  if (!searchPosition) --history->base;
}

int isThirdRep(const positionHistory* history, std::uint64_t key) {
  int count = 0;
  for (int i = history->base; i < history->top; ++i) {
    // The scan includes the key just pushed, so a count of 2 means one earlier visit on the search
    // path.
    if (history->key[i] == key && ++count == 2) return 1;
  }
  // With only the pushed key found on the path, two matching game positions are needed: 1 + 2 > 2.
  return count + findPosition(history, key) > 2;
}

int findPosition(const positionHistory* history, std::uint64_t key) {
  int count = 0;
  for (int i = HISTORY_FIRST; i < history->base && i < HISTORY_END; ++i) {
    if (history->key[i] == key) ++count;
  }
  return count;
}

void clearStack(positionHistory* history) {
  // Old keys stay in the array; the indexes alone decide which entries count.
  history->base = HISTORY_FIRST;
  history->top = HISTORY_FIRST;
  history->refused = 0;
}

int stackReset(move record) { return record.piece == 'P' || record.piece == 'p' || record.captured != '-'; }

}  // namespace engine
