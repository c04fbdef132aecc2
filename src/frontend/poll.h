// The search's look at the input: collects what has arrived without
// blocking when nothing waits, and tells whether a line must stop the search.
#pragma once

#include "frontend/input_queue.h"

namespace engine {

// 1 when the search must stop: a line beginning with new, quit, force,
// usermove, '?', result, setboard, undo, remove, analyze or exit arrived
// (easy too while `analyzing`; a bare move under the old protocol), or
// the input ended. What has arrived comes through `read`; a line still
// arriving is waited for. Lines stay queued in `pendingInput` for the
// command loop. A null queue never stops the search.
int pollForInterrupt(inputText* pendingInput, int analyzing, inputReader read);

// 1 when `line` begins with a command that ends a search; with
// `bareMoves` set a bare coordinate move (e2e4) ends it too.
int isStopCommand(const char* line, int analyzing, int bareMoves);

}  // namespace engine
