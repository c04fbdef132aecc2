// The console game's thinking output.
#include "console/console_thinking.h"

#include <cstdio>

#include "session/thinking_text.h"

namespace engine {

namespace {

// Turns a search's iteration reports, final summary and notices into text and prints a line for
// each on standard output, through callbacks that ignore their context pointer.
void printThinking(const iterationReport& report, void*) {
  // Thousandths of a pawn become hundredths, cut toward zero: 1239 is passed on as 123.
  std::printf("%s\n", thinkingLineText(report, report.value / 10).c_str());
}

void printSummary(const searchSummary& summary, void*) { std::printf("%s\n", thinkingSummaryText(summary).c_str()); }

void printNotice(const searchNotice& notice, void*) { std::printf("%s\n", noticeLine(notice).c_str()); }

}  // namespace

searchHooks consoleThinkingHooks() { return {printThinking, printSummary, nullptr, printNotice, nullptr}; }

}  // namespace engine
