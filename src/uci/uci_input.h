// The UCI input while a search runs, and while a finished infinite or
// ponder search waits for its end: each line does what its command's row
// of the command table says it does during a search.
#pragma once

#include <cstdint>

namespace engine {

struct uciSearch;

// Handles the complete lines queued, in order. Returns 1 when one of them
// ended the search (or the input ended under a search that would wait), 0
// when none is left or the next one waits for the search's end. `deadline`
// is the search's, which "ponderhit" sets; null once the search has ended.
int takeQueuedLines(uciSearch* search, std::int64_t* deadline);

// The stop hook of a UCI search (`frontEnd` is its uciSearch): reads what
// has arrived without waiting, then takeQueuedLines.
int uciStopRequested(void* frontEnd, std::int64_t* deadline);

}  // namespace engine
