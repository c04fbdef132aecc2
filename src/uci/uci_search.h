// The search of one UCI "go" as the loop runs it: what the client asked for
// and what the search has reported so far. It is lent to the search as its
// front end, and the input and report hooks read and fill it.
#pragma once

#include <cstdint>

#include "search/search_hooks.h"

namespace engine {

struct uciSession;

struct uciSearch {
  uciSession* session;
  int infinite;               // bestmove waits for "stop"
  int pondering;              // bestmove waits for "ponderhit" or "stop"
  std::int64_t ponderBudget;  // the budget that "ponderhit" starts, or NO_TIME_LIMIT
  int endedByLine;            // a line ended the search: no more waiting
  int quit;                   // "quit" is queued or the input has ended
  searchSummary summary;
  int summarised;
  int hasPlayed;           // the search told the move it plays, with its line
  iterationReport played;  // that move's report, its line copied below
  searchLine playedLine;
};

}  // namespace engine
