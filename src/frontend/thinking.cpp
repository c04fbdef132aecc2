// Thinking lines and the input poll, as the console and xboard print them.
#include "frontend/thinking.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "frontend/input_queue.h"
#include "frontend/poll.h"
#include "frontend/text.h"

namespace engine {

namespace {

// While the engine ponders or analyses, a ping is answered at once and the
// search goes on: the interface must not wait for a search with no end.
// The lines queued before it do not end a search, and only change what
// later searches do. Looks only at the lines from `from` on, the ones this
// poll brought.
void answerPings(inputText* queue, int from) {
  int start = from;
  while (start < queue->length) {
    char* line = queue->text + start;
    char* end = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(queue->length - start)));
    if (!end) return;
    const int length = static_cast<int>(end - line) + 1;
    if (std::strncmp(line, "ping", 4) != 0) {
      start += length;
      continue;
    }
    *end = '\0';
    std::printf("pong %i\n", lineNumber(line));
    std::memmove(line, end + 1, static_cast<size_t>(queue->length - start - length));
    queue->length -= length;
    queue->text[queue->length] = '\0';
  }
}

int pollXboardInput(void* frontEnd, std::int64_t* /*deadline*/) {
  const xboardInput* input = static_cast<const xboardInput*>(frontEnd);
  inputText* queue = input->pendingInput;
  const int firstNew = incompleteLineStart(queue);
  if (pollForInterrupt(queue, input->analyzing, input->readMore)) return 1;
  if (input->analyzing) answerPings(queue, firstNew);
  return 0;
}

void printThinking(const iterationReport& report, void* /*frontEnd*/) {
  std::printf("%i %i %i %" PRId64 " %s", report.depth, report.value / 10, static_cast<int>(report.elapsed / 10),
              report.nodes, report.outsideWindow ? "(r) " : "- ");
  std::printf("%s", moveText(report.best, WITHOUT_PROMOTION).c_str());
  for (int i = 1; i < report.line->moveCount; ++i) {
    std::printf(" %s", moveText(report.line->moves[i], WITHOUT_PROMOTION).c_str());
  }
  std::printf("\n");
}

void printSummary(const searchSummary& summary, void* /*frontEnd*/) {
  std::printf("%i %i %" PRId64 " \n", summary.depth, static_cast<int>(summary.elapsed / 10), summary.nodes);
}

void printNotice(const char* text, void* /*frontEnd*/) { std::printf("%s", text); }

}  // namespace

searchHooks thinkingHooks(xboardInput* input) {
  return {printThinking, printSummary, input ? pollXboardInput : nullptr, printNotice, input};
}

}  // namespace engine
