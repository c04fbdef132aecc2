// Thinking lines and the input poll, as the console and xboard print them.
#include "frontend/thinking.h"

#include <cinttypes>
#include <cstdio>

#include "frontend/poll.h"
#include "state/position.h"

namespace engine {

namespace {

void printMoveText(const move& m) { printMove(m.fromFile, m.fromRank, m.toFile, m.toRank); }

int pollXboardInput(void* frontEnd, std::int64_t* /*deadline*/) {
  const xboardInput* input = static_cast<const xboardInput*>(frontEnd);
  return pollForInterrupt(input->pendingInput, input->analyzing);
}

}  // namespace

void printThinking(const iterationReport& report, void* /*frontEnd*/) {
  std::printf("%i %i %i %" PRId64 " %s", report.depth, report.value / 10, static_cast<int>(report.elapsed / 10),
              report.nodes, report.outsideWindow ? "(r) " : "- ");
  printMoveText(report.best);
  for (int i = 1; i < report.line->moveCount; ++i) {
    std::printf(" ");
    printMoveText(report.line->moves[i]);
  }
  std::printf("\n");
}

void printSummary(const searchSummary& summary, void* /*frontEnd*/) {
  std::printf("%i %i %" PRId64 " \n", summary.depth, static_cast<int>(summary.elapsed / 10), summary.nodes);
}

void printNotice(const char* text, void* /*frontEnd*/) { std::printf("%s", text); }

searchHooks thinkingHooks(xboardInput* input) {
  return {printThinking, printSummary, input ? pollXboardInput : nullptr, printNotice, input};
}

}  // namespace engine
