// Thinking lines shared by the console game and xboard's old protocol.
#include "session/thinking_text.h"

#include "session/text.h"
#include "state/make_move.h"

namespace engine {

// Puts search reports into one-line texts for a front end to print. thinkingLineText writes the
// best move itself and asks shownMoves which moves follow it. The pointer handed back aims into
// the report's own line, so it holds only while that line does.
int shownMoves(const iterationReport& report, const move** rest) {
  *rest = nullptr;
  const searchLine& line = *report.line;
  if (line.moveCount > 1 && sameSquares(line.moves[0], report.best)) {
    *rest = &line.moves[1];
    return line.moveCount;
  }
  return 1;
}

std::string thinkingLineText(const iterationReport& report, int score) {
  std::string text = std::to_string(report.depth) + ' ' + std::to_string(score) + ' ' +
                     std::to_string(static_cast<int>(report.elapsed / 10)) + ' ' + std::to_string(report.nodes) +
                     (report.outsideWindow ? " (r) " : " - ") + moveText(report.best, WITHOUT_PROMOTION);
  const move* rest = nullptr;
  const int count = shownMoves(report, &rest);
  // rest starts at the line's second move, hence i - 1. A count of 1 skips the loop, so the null
  // rest is never read.
  for (int i = 1; i < count; ++i) text += ' ' + moveText(rest[i - 1], WITHOUT_PROMOTION);
  return text;
}

std::string thinkingSummaryText(const searchSummary& summary) {
  return std::to_string(summary.depth) + ' ' + std::to_string(static_cast<int>(summary.elapsed / 10)) + ' ' +
         std::to_string(summary.nodes) + ' ';
}

std::string noticeLine(const searchNotice& notice) {
  const int forTheUser = notice.kind == NOTICE_MATE_DETECTION || notice.ply <= 1;
  return (forTheUser ? "tellusererror " : "") + noticeText(notice);
}

}  // namespace engine
