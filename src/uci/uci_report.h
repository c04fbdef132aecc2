// What the UCI mode prints about a search: scores in UCI words, the info
// line of an iteration, and the hooks through which the search reports to
// the UCI loop.
#pragma once

#include <cstdint>
#include <string>

#include "search/search_hooks.h"

namespace engine {

struct uciSession;

// Prints "info string <text>".
void infoString(const std::string& text);

// Writes a score in UCI words at `out` (`capacity` bytes) and returns its
// length: "cp X" in centipawns, or "mate N" in moves, negative when the
// side to move is being mated; a mate of unknown distance (HASHMATEVAL) as
// the centipawns it stands for.
int writeScore(char* out, int capacity, int value);

// Writes the info line of an iteration, with the nodes, time and table
// filling (per mille) given, into `out` without its line end: depth,
// seldepth, score (and bound), nodes, nps, hashfull, time, and the line
// from the best move on, cut where it no longer fits.
void formatInfo(char* out, int capacity, const iterationReport& report, const searchLine& line, std::int64_t nodes,
                std::int64_t elapsed, int hashfull, int showWdl);

// How full the table of the session's engine is, per mille, as "hashfull" says it.
int sessionHashfull(const uciSession& s);

// The report hooks; `frontEnd` is the uciSearch of the running "go".
// An iteration prints its info line and is kept as the last report.
void uciIterationDone(const iterationReport& report, void* frontEnd);
// The totals are kept for the last info line.
void uciSearchDone(const searchSummary& summary, void* frontEnd);
// The search's own diagnostics, as an info string on one line.
void uciNotice(const searchNotice& notice, void* frontEnd);

}  // namespace engine
