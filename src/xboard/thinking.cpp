// Thinking lines and the input poll, as xboard has them.
#include "xboard/thinking.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "session/input_queue.h"
#include "session/text.h"
#include "session/thinking_text.h"
#include "state/make_move.h"
#include "xboard/poll.h"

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

void printCecpLine(const iterationReport& report) {
  const int score = xboardScore(report.value);
  std::string text = std::to_string(report.depth) + ' ' + std::to_string(score) + ' ' +
                     std::to_string(report.elapsed / 10) + ' ' + std::to_string(report.nodes) + ' ' +
                     moveText(report.best, WITH_PROMOTION);
  const move* rest = nullptr;
  const int count = shownMoves(report, &rest);
  for (int i = 1; i < count; ++i) text += ' ' + moveText(rest[i - 1], WITH_PROMOTION);
  if (report.outsideWindow) text += report.belowWindow ? '?' : '!';
  std::printf("%s\n", text.c_str());
}

void remember(const iterationReport& report, reportedLine* reported) {
  // Under MultiPV only the best line tells the move and the reply.
  if (!reported || report.lineRank != 1) return;
  const move* rest = nullptr;
  reported->moves[0] = report.best;
  reported->count = shownMoves(report, &rest) > 1 ? 2 : 1;
  if (reported->count == 2) reported->moves[1] = rest[0];
}

void printXboardThinking(const iterationReport& report, void* frontEnd) {
  const xboardInput* input = static_cast<const xboardInput*>(frontEnd);
  remember(report, input->reported);
  const xboardThinking thinking = input->thinking;
  if (thinking == THINKING_CECP) printCecpLine(report);
  if (thinking == THINKING_OLD) std::printf("%s\n", thinkingLineText(report, xboardScore(report.value)).c_str());
}

// The move played and its reply, which the search may have found only after
// the last line shown, are what a hint names.
void printXboardSummary(const searchSummary& summary, void* frontEnd) {
  const xboardInput* input = static_cast<const xboardInput*>(frontEnd);
  if (summary.played) remember(*summary.played, input->reported);
  if (input->thinking == THINKING_OLD) std::printf("%s\n", thinkingSummaryText(summary).c_str());
}

void printNotice(const searchNotice& notice, void* /*frontEnd*/) { std::printf("%s\n", noticeLine(notice).c_str()); }

}  // namespace

int xboardScore(int value) {
  if (value <= HASHMATEVAL && value >= -HASHMATEVAL) return value / 10;
  // A mate at ply p is MATEVAL - 1000 * p; p plies are (p + 1) / 2 moves.
  const int plies = (MATEVAL - (value > 0 ? value : -value)) / 1000;
  const int moves = (plies + 1) / 2;
  return value > 0 ? XBOARD_MATE_SCORE + moves : -XBOARD_MATE_SCORE - moves;
}

searchHooks xboardThinkingHooks(xboardInput* input) {
  return {printXboardThinking, printXboardSummary, pollXboardInput, printNotice, input};
}

}  // namespace engine
