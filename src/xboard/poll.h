// The search's look at the input: collects what has arrived without
// blocking when nothing waits, and tells whether a line must stop the search.
#pragma once

#include "session/input_queue.h"

namespace engine {

// 1 when the search must stop: a line arrived whose command ends a search
// by the command table (xboard/protocol.h) — new, quit, force, usermove,
// '?', result, setboard, undo, remove, analyze, exit; easy too while
// `analyzing`; a bare move under the old protocol — or the input ended.
// What has arrived comes through `read`; a line still arriving is waited
// for. Lines stay queued in `pendingInput` for the command loop. A null
// queue never stops the search.
int pollForInterrupt(inputText* pendingInput, int analyzing, inputReader read);

}  // namespace engine
