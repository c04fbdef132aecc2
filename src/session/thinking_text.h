// The thinking lines the console game and xboard's old protocol print alike,
// and the words of a search notice.
#pragma once

#include <string>

#include "search/search_hooks.h"

namespace engine {

// The moves a line shows after its best move: the rest of the root line
// when the line starts with that move (after a fall below the window the
// move kept is an earlier one, and the line is another move's). Sets
// *rest to them and returns how many moves the line shows, the best one
// included.
int shownMoves(const iterationReport& report, const move** rest);

// "depth score time/10 nodes - line" after an iteration, "(r) " in place of
// "- " when it will be searched again; `score` as the front end scales it,
// the time in hundredths of a second, moves without promotion letters.
std::string thinkingLineText(const iterationReport& report, int score);

// "depth time/10 nodes " once the iterations end.
std::string thinkingSummaryText(const searchSummary& summary);

// A search notice as one line: a wrong table move at the root, and a failed
// mate detection, reach the person behind the interface as
// "tellusererror ..."; a wrong table move deeper is only logged.
std::string noticeLine(const searchNotice& notice);

}  // namespace engine
