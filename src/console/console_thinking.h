// How the console game shows a search: its thinking lines, its summary and
// its notices; the search never looks at the input meanwhile.
#pragma once

#include "search/search_hooks.h"

namespace engine {

// After an iteration "depth value/10 time/10 nodes - line" (the value in
// hundredths of a pawn, mates too), "(r) " in place of "- " when it will be
// searched again; once the iterations end, "depth time/10 nodes ".
searchHooks consoleThinkingHooks();

}  // namespace engine
