// Info lines and score text of the UCI mode.
#include "uci/uci_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "hash/transposition.h"
#include "session/engine.h"
#include "session/text.h"
#include "session/wdl.h"
#include "state/make_move.h"
#include "uci/uci.h"
#include "uci/uci_go.h"
#include "uci/uci_search.h"

namespace engine {

void infoString(const std::string& text) { std::printf("info string %s\n", text.c_str()); }

int writeScore(char* out, int capacity, int value) {
  // A mate at ply p is MATEVAL - 1000 * p; p plies are (p + 1) / 2 moves. A
  // mate the table kept has lost its distance: it reads as a score beyond
  // any material, not as a mate in a number of moves nobody knows.
  if (value > HASHMATEVAL || value < -HASHMATEVAL) {
    const int plies = (MATEVAL - (value > 0 ? value : -value)) / 1000;
    const int moves = (plies + 1) / 2;
    return std::snprintf(out, static_cast<size_t>(capacity), "mate %d", value > 0 ? moves : -moves);
  }
  return std::snprintf(out, static_cast<size_t>(capacity), "cp %d", value / 10);
}

void formatInfo(char* out, int capacity, const iterationReport& report, const searchLine& line, std::int64_t nodes,
                std::int64_t elapsed, int hashfull, int showWdl) {
  char score[32];
  writeScore(score, sizeof score, report.value);
  const char* bound = !report.outsideWindow ? "" : report.belowWindow ? " upperbound" : " lowerbound";
  const std::int64_t nps = nodes * 1000 / (elapsed > 0 ? elapsed : 1);
  char rank[24] = "";
  char chances[40] = "";
  if (showWdl) {
    const wdlChances wdl = wdlOf(report.value);
    std::snprintf(chances, sizeof chances, " wdl %d %d %d", wdl.win, wdl.draw, wdl.loss);
  }
  if (report.lineCount > 1) std::snprintf(rank, sizeof rank, " multipv %d", report.lineRank);
  int length = std::snprintf(out, static_cast<size_t>(capacity),
                             "info depth %d seldepth %d%s score %s%s%s nodes %" PRId64 " nps %" PRId64
                             " hashfull %d time %" PRId64 " pv ",
                             report.depth, report.selDepth, rank, score, bound, chances, nodes, nps, hashfull, elapsed);
  if (length < 0 || length >= capacity) return;
  // Appends a move, after a space unless it is the first; 0 when it does not fit.
  auto append = [&](const move& record, int first) {
    char text[MOVE_TEXT_SIZE];
    const int size = writeMove(text, record, WITH_PROMOTION);
    if (length + !first + size >= capacity) return 0;
    if (!first) out[length++] = ' ';
    std::memcpy(out + length, text, static_cast<size_t>(size) + 1);
    length += size;
    return 1;
  };
  if (!append(report.best, 1)) return;
  // The line continues the best move only when it starts with it (after a
  // fall below the window the move kept is an earlier one).
  if (line.moveCount > 1 && sameSquares(line.moves[0], report.best)) {
    for (int i = 1; i < line.moveCount && append(line.moves[i], 0); ++i) {}
  }
}

int sessionHashfull(const uciSession& s) { return transpositionPermill(s.engine->table()); }

void uciIterationDone(const iterationReport& report, void* frontEnd) {
  // A short search shows only exact values: a value outside the window is
  // searched again at once, and its bound would only flash past (or be
  // taken for the score). The line before "bestmove" is the move played.
  if (report.outsideWindow && report.elapsed < UCI_BOUND_LINES_AFTER) return;
  char text[1024];
  const uciSession& s = *static_cast<const uciSearch*>(frontEnd)->session;
  formatInfo(text, sizeof text, report, *report.line, report.nodes, report.elapsed, sessionHashfull(s),
             s.options.showWdl);
  std::printf("%s\n", text);
}

void uciSearchDone(const searchSummary& summary, void* frontEnd) {
  auto* search = static_cast<uciSearch*>(frontEnd);
  search->summary = summary;
  search->summarised = 1;
  search->hasPlayed = summary.played != nullptr;
  if (!search->hasPlayed) return;
  search->played = *summary.played;
  search->playedLine = *summary.played->line;
  search->played.line = &search->playedLine;
  search->summary.played = &search->played;
}

void uciNotice(const searchNotice& notice, void* /*frontEnd*/) { infoString(noticeText(notice)); }

}  // namespace engine
