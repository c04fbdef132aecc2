// Win, draw and loss chances: the model's shape, and the UCI info line
// that carries them only when asked.
#include <gtest/gtest.h>

#include <string>

#include "search/search_hooks.h"
#include "session/wdl.h"
#include "uci/uci_report.h"

namespace engine {
namespace {

TEST(WdlModel, ChancesSumToAThousandAndMirrorTheScore) {
  int lastWin = -1;
  for (int centipawns = -2000; centipawns <= 2000; centipawns += 7) {
    const wdlChances here = wdlOf(centipawns * 10), mirrored = wdlOf(-centipawns * 10);
    SCOPED_TRACE(centipawns);
    EXPECT_EQ(here.win + here.draw + here.loss, 1000);
    EXPECT_GE(here.draw, 0);
    EXPECT_EQ(here.win, mirrored.loss);
    EXPECT_EQ(here.draw, mirrored.draw);
    // A better score never wins less.
    EXPECT_GE(here.win, lastWin);
    lastWin = here.win;
  }
}

TEST(WdlModel, AnEvenScoreDrawsMostAndMatesAreCertain) {
  const wdlChances even = wdlOf(0);
  EXPECT_EQ(even.win, even.loss);
  EXPECT_GT(even.draw, even.win);
  const wdlChances won = wdlOf(MATEVAL - 3000), lost = wdlOf(-(MATEVAL - 5000));
  EXPECT_EQ(won.win, 1000);
  EXPECT_EQ(lost.loss, 1000);
  // A score of a few pawns is far from certain, a rook up nearly so.
  EXPECT_LT(wdlOf(2000).win, 900);
  EXPECT_GT(wdlOf(10000).win, 950);
}

TEST(WdlInfo, TheInfoLineCarriesTheChancesOnlyWhenAsked) {
  searchLine line{};
  iterationReport report{};
  report.depth = 5;
  report.selDepth = 7;
  report.value = 1000;  // one pawn
  report.best.fromFile = 4;
  report.best.fromRank = 1;
  report.best.toFile = 4;
  report.best.toRank = 3;
  report.best.piece = 'P';
  report.best.promotion = 'X';
  report.line = &line;
  char text[512];
  formatInfo(text, sizeof text, report, line, 100, 10, 0, 0);
  EXPECT_EQ(std::string(text).find(" wdl "), std::string::npos) << text;
  formatInfo(text, sizeof text, report, line, 100, 10, 0, 1);
  const wdlChances chances = wdlOf(1000);
  const std::string expected = "score cp 100 wdl " + std::to_string(chances.win) + " " + std::to_string(chances.draw) +
                               " " + std::to_string(chances.loss) + " nodes ";
  EXPECT_NE(std::string(text).find(expected), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
