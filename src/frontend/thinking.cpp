// Thinking lines and the input poll, as the console and xboard print them.
#include "frontend/thinking.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/input_queue.h"
#include "frontend/poll.h"
#include "frontend/text.h"
#include "state/make_move.h"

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

// The moves a line shows: the best move, then the rest of the root line
// when the line starts with it (after a fall below the window the move
// kept is an earlier one, and the line is another move's).
int shownMoves(const iterationReport& report, const move** rest) {
  *rest = nullptr;
  const searchLine& line = *report.line;
  if (line.moveCount > 1 && sameSquares(line.moves[0], report.best)) {
    *rest = &line.moves[1];
    return line.moveCount;
  }
  return 1;
}

void printThinkingLine(const iterationReport& report, int score) {
  std::printf("%i %i %i %" PRId64 " %s", report.depth, score, static_cast<int>(report.elapsed / 10), report.nodes,
              report.outsideWindow ? "(r) " : "- ");
  std::printf("%s", moveText(report.best, WITHOUT_PROMOTION).c_str());
  const move* rest = nullptr;
  const int count = shownMoves(report, &rest);
  for (int i = 1; i < count; ++i) std::printf(" %s", moveText(rest[i - 1], WITHOUT_PROMOTION).c_str());
  std::printf("\n");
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

void printThinking(const iterationReport& report, void* /*frontEnd*/) { printThinkingLine(report, report.value / 10); }

void printXboardThinking(const iterationReport& report, void* frontEnd) {
  const xboardInput* input = static_cast<const xboardInput*>(frontEnd);
  remember(report, input->reported);
  const xboardThinking thinking = input->thinking;
  if (thinking == THINKING_CECP) printCecpLine(report);
  if (thinking == THINKING_OLD) printThinkingLine(report, xboardScore(report.value));
}

void printSummary(const searchSummary& summary, void* /*frontEnd*/) {
  std::printf("%i %i %" PRId64 " \n", summary.depth, static_cast<int>(summary.elapsed / 10), summary.nodes);
}

// The move played and its reply, which the search may have found only after
// the last line shown, are what a hint names.
void printXboardSummary(const searchSummary& summary, void* frontEnd) {
  const xboardInput* input = static_cast<const xboardInput*>(frontEnd);
  if (summary.played) remember(*summary.played, input->reported);
  if (input->thinking == THINKING_OLD) printSummary(summary, frontEnd);
}

// A wrong table move at the root, and a failed mate detection, reach the
// person behind the interface; a wrong table move deeper is only logged.
void printNotice(const searchNotice& notice, void* /*frontEnd*/) {
  const int forTheUser = notice.kind == NOTICE_MATE_DETECTION || notice.ply <= 1;
  std::printf("%s%s\n", forTheUser ? "tellusererror " : "", noticeText(notice).c_str());
}

}  // namespace

int xboardScore(int value) {
  if (value <= HASHMATEVAL && value >= -HASHMATEVAL) return value / 10;
  // A mate at ply p is MATEVAL - 1000 * p; p plies are (p + 1) / 2 moves.
  const int plies = (MATEVAL - (value > 0 ? value : -value)) / 1000;
  const int moves = (plies + 1) / 2;
  return value > 0 ? XBOARD_MATE_SCORE + moves : -XBOARD_MATE_SCORE - moves;
}

searchHooks thinkingHooks(xboardInput* input) {
  if (!input) return {printThinking, printSummary, nullptr, printNotice, nullptr};
  return {printXboardThinking, printXboardSummary, pollXboardInput, printNotice, input};
}

}  // namespace engine
