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

void printThinkingLine(const iterationReport& report, int score) {
  std::printf("%i %i %i %" PRId64 " %s", report.depth, score, static_cast<int>(report.elapsed / 10), report.nodes,
              report.outsideWindow ? "(r) " : "- ");
  std::printf("%s", moveText(report.best, WITHOUT_PROMOTION).c_str());
  for (int i = 1; i < report.line->moveCount; ++i) {
    std::printf(" %s", moveText(report.line->moves[i], WITHOUT_PROMOTION).c_str());
  }
  std::printf("\n");
}

void printThinking(const iterationReport& report, void* /*frontEnd*/) { printThinkingLine(report, report.value / 10); }

void printXboardThinking(const iterationReport& report, void* /*frontEnd*/) {
  printThinkingLine(report, xboardScore(report.value));
}

void printSummary(const searchSummary& summary, void* /*frontEnd*/) {
  std::printf("%i %i %" PRId64 " \n", summary.depth, static_cast<int>(summary.elapsed / 10), summary.nodes);
}

// A wrong table move at the root, and a failed mate detection, reach the
// person behind the interface; a wrong table move deeper is only logged.
void printNotice(const searchNotice& notice, void* /*frontEnd*/) {
  const int forTheUser = notice.kind == NOTICE_MATE_DETECTION || notice.ply <= 1;
  std::printf("%s%s\n", forTheUser ? "tellusererror " : "", noticeText(notice).c_str());
}

}  // namespace

int xboardScore(int value) {
  if (value < HASHMATEVAL && value > -HASHMATEVAL) return value / 10;
  // A mate at ply p is MATEVAL - 1000 * p; p plies are (p + 1) / 2 moves.
  const int plies = (MATEVAL - (value > 0 ? value : -value)) / 1000;
  const int moves = (plies + 1) / 2;
  return value > 0 ? XBOARD_MATE_SCORE + moves : -XBOARD_MATE_SCORE - moves;
}

searchHooks thinkingHooks(xboardInput* input) {
  if (!input) return {printThinking, printSummary, nullptr, printNotice, nullptr};
  return {printXboardThinking, printSummary, pollXboardInput, printNotice, input};
}

}  // namespace engine
