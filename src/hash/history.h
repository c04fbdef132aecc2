// Position history for repetitions: the game's positions since the last
// irreversible move, and above them the positions of the current search path.
#pragma once

#include <cstdint>

#include "state/records.h"

namespace engine {

inline constexpr int HISTORY_FIRST = 2;  // index of the first key
inline constexpr int HISTORY_END = 102;  // one past the last key: room for 100

struct positionHistory {
  int base;                        // one past the last game position
  int top;                         // next free entry
  int refused;                     // pushes refused for want of room; their pops are absorbed first
  std::uint64_t key[HISTORY_END];  // keys at HISTORY_FIRST .. top - 1
};

// Pushes a key: a game position (searchPosition 0) or a search position.
// When the history is full the push is refused and counted, so that the
// matching pop stays balanced and the stored counts do not change.
void addPosition(positionHistory* history, std::uint64_t key, int searchPosition);
void removePosition(positionHistory* history, int searchPosition);

// 1 when `key`, just pushed as a search position, repeats: twice on the
// search path, or more than twice counting the game positions.
int isThirdRep(const positionHistory* history, std::uint64_t key);

// How often `key` stands among the game positions.
int findPosition(const positionHistory* history, std::uint64_t key);

void clearStack(positionHistory* history);

// 1 for a pawn move or a capture: no earlier position can come back.
int stackReset(move record);

}  // namespace engine
