// The option table on every face: the UCI listing and setoption, the xboard
// feature lines and option command, and --help. Each option is a row of
// hand-written text that every face must show; a row the table gains
// without a row here fails the first test.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "hash/transposition.h"
#include "platform/platform.h"
#include "search/levels.h"
#include "session/input_queue.h"
#include "session/options.h"
#include "support/engine.h"
#include "support/setup.h"
#include "uci/uci.h"
#include "xboard/protocol.h"

namespace engine {
namespace {

using testing_support::captureOutput;

// One option as every face must show and treat it. The texts are compared exactly, down to the
// padding of the help columns. The two set lines run one after the other on the same engine, UCI
// first, so the value observed after the xboard line must come from that line and not from the one
// before.
struct OptionCase {
  // Must equal the table row's name, and the cases must stand in the table's order. The test names
  // are made from it too.
  const char* name;
  const char* uciLine;      // its line in the "uci" listing
  const char* featureLine;  // its line among the xboard features
  const char* helpLine;     // its line in --help
  // What a face changes, read back after each line: the kept value, or for
  // the button what it acts on.
  int (*observe)(const engineOptions& o);
  int before;  // observed before any line
  const char* uciSet;
  int afterUciSet;
  const char* xboardSet;
  // What is read back may differ from what was sent: Hash=100 is expected to read back as 64.
  int afterXboardSet;
  // All four refusal fields are nullptr in a row with nothing to refuse, which are Clear Hash and
  // Book File. rowsWithValues tells them by this field alone.
  const char* uciBad;  // a line that must be refused, and its whole reply
  const char* uciRefusal;
  const char* xboardBad;
  const char* xboardRefusal;
};
// GoogleTest finds this by argument-dependent lookup and prints the option's name for a case,
// where it would otherwise dump the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// A filled stretch of the table, for the button to empty.
void fillTable() {
  // The 400 different keys are what makes transpositionPermill read 400, the value the Clear Hash
  // case expects before its button is pressed. Change the count and that case has to change with
  // it.
  for (unsigned key = 1; key <= 400; ++key)
    recordHash(testEngine().table(), 1, key, 1, 1, BOUND_EXACT, 'W', 0, 0, nullptr);
}

// clang-format off
const OptionCase kOptionCases[] = {
    {"Hash",
     "option name Hash type spin default 32 min 1 max 65536",
     "feature option=\"Hash -spin 32 1 65536\"",
     "  Hash               spin 1-65536, default 32     transposition table size in MB",
     [](const engineOptions& o) { return o.hashMegabytes == testEngine().table().megabytes ? o.hashMegabytes : -1; }, 32,
     "setoption name Hash value 16", 16,
     "option Hash=100", 64,
     "setoption name Hash value 0", "info string Hash takes a number of MB from 1 to 65536, not '0'\n",
     "option Hash=65537", "tellusererror Hash takes a number of MB from 1 to 65536, not '65537'\n"},
    {"Clear Hash",
     "option name Clear Hash type button",
     "feature option=\"Clear Hash -button\"",
     "  Clear Hash         button                       empties the transposition table",
     [](const engineOptions&) { return transpositionPermill(testEngine().table()); }, 400,
     "setoption name Clear Hash", 0,
     "option Clear Hash", 0,
     nullptr, nullptr, nullptr, nullptr},
    {"Ponder",
     "option name Ponder type check default false",
     "feature option=\"Ponder -check 0\"",
     "  Ponder             check, default off           pondering on the opponent's time",
     [](const engineOptions& o) { return o.ponder; }, 0,
     "setoption name Ponder value true", 1,
     "option Ponder=1", 1,
     "setoption name Ponder value 1", "info string Ponder takes true or false, not '1'\n",
     "option Ponder=true", "tellusererror Ponder takes 1 or 0, not 'true'\n"},
    {"Move Overhead",
     "option name Move Overhead type spin default 50 min 0 max 5000",
     "feature option=\"Move Overhead -spin 50 0 5000\"",
     "  Move Overhead      spin 0-5000, default 50      ms kept back from the clock",
     [](const engineOptions& o) { return o.moveOverhead; }, 50,
     "setoption name move overhead value 120", 120,
     "option Move Overhead=300", 300,
     "setoption name Move Overhead value -1",
     "info string Move Overhead takes a number of ms from 0 to 5000, not '-1'\n",
     "option Move Overhead=5001",
     "tellusererror Move Overhead takes a number of ms from 0 to 5000, not '5001'\n"},
    {"Threads",
     "option name Threads type spin default 1 min 1 max 256",
     "feature option=\"Threads -spin 1 1 256\"",
     "  Threads            spin 1-256, default 1        threads that search, sharing the table",
     [](const engineOptions& o) { return o.threads == testEngine().threads() ? o.threads : -1; }, 1,
     "setoption name Threads value 2", 2,
     "option Threads=4", 4,
     "setoption name Threads value 0",
     "info string Threads takes a number of threads from 1 to 256, not '0'\n",
     "option Threads=257",
     "tellusererror Threads takes a number of threads from 1 to 256, not '257'\n"},
    {"MultiPV",
     "option name MultiPV type spin default 1 min 1 max 256",
     "feature option=\"MultiPV -spin 1 1 256\"",
     "  MultiPV            spin 1-256, default 1        best lines shown, best first",
     [](const engineOptions& o) { return o.lineCount; }, 1,
     "setoption name MultiPV value 3", 3,
     "option MultiPV=64", 64,
     "setoption name MultiPV value 0", "info string MultiPV takes a number of lines from 1 to 256, not '0'\n",
     "option MultiPV=257", "tellusererror MultiPV takes a number of lines from 1 to 256, not '257'\n"},
    {"Skill Level",
     "option name Skill Level type spin default 20 min 0 max 20",
     "feature option=\"Skill Level -spin 20 0 20\"",
     "  Skill Level        spin 0-20, default 20        strength level; 20 is full strength",
     [](const engineOptions& o) { return playingLevel(o).level; }, 20,
     "setoption name Skill Level value 0", 0,
     "option Skill Level=7", 7,
     "setoption name skill level value 21", "info string Skill Level takes a number from 0 to 20, not '21'\n",
     "option Skill Level=-1", "tellusererror Skill Level takes a number from 0 to 20, not '-1'\n"},
    {"UCI_LimitStrength",
     "option name UCI_LimitStrength type check default false",
     "feature option=\"UCI_LimitStrength -check 0\"",
     "  UCI_LimitStrength  check, default off           play at the strength UCI_Elo names",
     // On, the level follows UCI_Elo's default instead of Skill Level's.
     [](const engineOptions& o) { return playingLevel(o).level; }, FULL_STRENGTH,
     "setoption name UCI_LimitStrength value true", LEVEL_ELO_DEFAULT,
     "option UCI_LimitStrength=1", LEVEL_ELO_DEFAULT,
     "setoption name UCI_LimitStrength value on", "info string UCI_LimitStrength takes true or false, not 'on'\n",
     "option UCI_LimitStrength=2", "tellusererror UCI_LimitStrength takes 1 or 0, not '2'\n"},
    {"UCI_Elo",
     "option name UCI_Elo type spin default 1711 min 612 max 1860",
     "feature option=\"UCI_Elo -spin 1711 612 1860\"",
     "  UCI_Elo            spin 612-1860, default 1711  strength with UCI_LimitStrength on",
     [](const engineOptions& o) { return o.elo; }, LEVEL_ELO[LEVEL_ELO_DEFAULT],
     "setoption name UCI_Elo value 612", 612,
     "option UCI_Elo=1860", 1860,
     "setoption name UCI_Elo value 611", "info string UCI_Elo takes a number of Elo from 612 to 1860, not '611'\n",
     "option UCI_Elo=99999", "tellusererror UCI_Elo takes a number of Elo from 612 to 1860, not '99999'\n"},
    {"UCI_Chess960",
     "option name UCI_Chess960 type check default false",
     "feature option=\"UCI_Chess960 -check 0\"",
     "  UCI_Chess960       check, default off           shuffled back ranks; castling as king takes rook",
     [](const engineOptions& o) { return o.chess960; }, 0,
     "setoption name UCI_Chess960 value true", 1,
     "option UCI_Chess960=1", 1,
     "setoption name UCI_Chess960 value yes", "info string UCI_Chess960 takes true or false, not 'yes'\n",
     "option UCI_Chess960=2", "tellusererror UCI_Chess960 takes 1 or 0, not '2'\n"},
    {"UCI_ShowWDL",
     "option name UCI_ShowWDL type check default false",
     "feature option=\"UCI_ShowWDL -check 0\"",
     "  UCI_ShowWDL        check, default off           win, draw and loss per mille with the score",
     [](const engineOptions& o) { return o.showWdl; }, 0,
     "setoption name UCI_ShowWDL value true", 1,
     "option UCI_ShowWDL=1", 1,
     "setoption name UCI_ShowWDL value 1", "info string UCI_ShowWDL takes true or false, not '1'\n",
     "option UCI_ShowWDL=true", "tellusererror UCI_ShowWDL takes 1 or 0, not 'true'\n"},
    {"OwnBook",
     "option name OwnBook type check default false",
     "feature option=\"OwnBook -check 0\"",
     "  OwnBook            check, default off           play the opening book's moves while it has any",
     [](const engineOptions& o) { return o.ownBook; }, 0,
     "setoption name OwnBook value true", 1,
     "option OwnBook=1", 1,
     "setoption name OwnBook value", "info string OwnBook takes true or false, not ''\n",
     "option OwnBook=-1", "tellusererror OwnBook takes 1 or 0, not '-1'\n"},
    // A path is kept as given, spaces and all: its length tells it arrived whole.
    {"Book File",
     "option name Book File type string default <empty>",
     "feature option=\"Book File -file \"",
     "  Book File          string, default none         the opening book, a file in Polyglot's format",
     [](const engineOptions& o) { return static_cast<int>(o.bookFile.size()); }, 0,
     "setoption name Book File value /tmp/my book.bin", 16,
     "option Book File=/books/a b.bin", 14,
     nullptr, nullptr, nullptr, nullptr},
    {"Book Depth",
     "option name Book Depth type spin default 20 min 1 max 200",
     "feature option=\"Book Depth -spin 20 1 200\"",
     "  Book Depth         spin 1-200, default 20       plies of the game the book may play",
     [](const engineOptions& o) { return o.bookDepth; }, 20,
     "setoption name Book Depth value 8", 8,
     "option Book Depth=200", 200,
     "setoption name Book Depth value 0", "info string Book Depth takes a number of plies from 1 to 200, not '0'\n",
     "option Book Depth=201", "tellusererror Book Depth takes a number of plies from 1 to 200, not '201'\n"},
};
// clang-format on

std::vector<std::string> linesOf(const std::string& text) {
  // getline drops the line breaks and gives no empty line after a final one, so the last element
  // is the last line really printed.
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The lines of `text` that begin with `prefix`, in order.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : linesOf(text)) {
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix and does not look through the rest of the line.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// printUsage writes to a FILE, so its text takes the way through a temporary file that vanishes
// when closed. If none can be opened the result is empty, and the help expectations fail on the
// missing lines.
std::string helpText() {
  std::FILE* file = std::tmpfile();
  if (!file) return "";
  printUsage(file, optionDefaults());
  std::rewind(file);
  std::string text;
  // The character stays an int until it is compared, since EOF is not a value that a char could
  // hold apart from real text.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Both front ends at their start, the table at its start-up size.
class OptionFaces : public testing::Test {
 protected:
  // The engine is shared by all the tests while the two front ends are made anew for each, so the
  // table has to be brought back to its start-up size here. The input text comes before the
  // session that is given a pointer to it.
  void SetUp() override {
    ASSERT_EQ(resizeTransposition(&testEngine().table(), DEFAULT_TABLE_MEGABYTES), 1);
    input_ = std::make_unique<inputText>();
    clearInput(input_.get());
    session_ = std::make_unique<uciSession>();
    resetUciSession(session_.get(), &testEngine(), input_.get());
    xboard_ = std::make_unique<protocolState>();
    resetProtocol(xboard_.get(), &testEngine());
    xboard_->protoverSeen = 1;  // the option command is the newer protocol's
  }
  // The Hash case leaves a table of 64 MB in the shared engine. Resizing here as well keeps that
  // from reaching tests outside this fixture.
  void TearDown() override { ASSERT_EQ(resizeTransposition(&testEngine().table(), DEFAULT_TABLE_MEGABYTES), 1); }

  // Returns everything the line printed, so an empty string means it was accepted in silence. The
  // handler must return 1 for refused lines as well: a bad value does not end the session.
  std::string uci(const std::string& line) {
    return captureOutput([&] { EXPECT_EQ(handleUciLine(session_.get(), line.c_str()), 1); });
  }
  // The command is read from the state's own buffer, line break included, so the text is copied
  // there first. A line longer than COMMAND_LINE_SIZE allows would be cut short by snprintf.
  std::string xboard(const std::string& line) {
    const std::string text = line + "\n";
    std::snprintf(xboard_->commandLine, COMMAND_LINE_SIZE, "%s", text.c_str());
    return captureOutput([&] { EXPECT_EQ(handleCommand(xboard_.get()), 1); });
  }

  // Members are destroyed in reverse order, so the input declared first outlives the session that
  // was given its address.
  std::unique_ptr<inputText> input_;
  std::unique_ptr<uciSession> session_;
  std::unique_ptr<protocolState> xboard_;
};

// Whole lists are compared, so a missing, an extra and a misplaced line all fail. The tests for
// single rows below search for their line anywhere and would miss a wrong order.
TEST_F(OptionFaces, EveryFaceListsEveryRowInTableOrder) {
  std::vector<std::string> names, uciLines, featureLines, helpLines;
  for (const OptionCase& c : kOptionCases) {
    names.push_back(c.name);
    uciLines.push_back(c.uciLine);
    featureLines.push_back(c.featureLine);
    helpLines.push_back(c.helpLine);
  }
  std::vector<std::string> rows;
  for (const optionRow& row : optionTable()) rows.push_back(row.name);
  EXPECT_EQ(rows, names) << "a row of the table without its case here, or out of order";

  // The prefix ends in a space, which keeps the comparison to the option lines and leaves out
  // whatever else the listing prints.
  EXPECT_EQ(linesStarting(uci("uci"), "option "), uciLines);
  const std::string features = xboard("protover 2");
  EXPECT_EQ(linesStarting(features, "feature option="), featureLines);
  const std::vector<std::string> featureBlock = linesOf(features);
  ASSERT_FALSE(featureBlock.empty());
  EXPECT_EQ(featureBlock.back(), "feature done=1") << "the option lines come before the end of the features";
  // The help has other lines too, so only exact matches are picked, in the order printed. A
  // changed or missing line leaves this list shorter than the expected one, and a swapped pair
  // leaves it in another order.
  std::vector<std::string> helpInOrder;
  for (const std::string& line : linesOf(helpText())) {
    if (std::find(helpLines.begin(), helpLines.end(), line) != helpLines.end()) helpInOrder.push_back(line);
  }
  EXPECT_EQ(helpInOrder, helpLines);
}

// Follows UCI_Elo into the search limits in three steps: ignored while UCI_LimitStrength is off,
// then a quarter of the way from level 10 to level 11, then exactly on level 11.
TEST_F(OptionFaces, AUciEloBetweenTwoLevelsGivesTheSearchPartOfTheWay) {
  const int low = LEVEL_ELO[10], high = LEVEL_ELO[11];
  // A gap of at least 5 makes the quarter taken below at least 1 in whole numbers, so the rating
  // lies strictly between the two levels.
  ASSERT_LT(low + 4, high);
  EXPECT_EQ(uci("setoption name Skill Level value 7"), "");
  EXPECT_EQ(uci("setoption name UCI_Elo value " + std::to_string(low + (high - low) / 4)), "");
  // The same limits go through all three calls, so each expectation also shows that
  // setPlayingLevel overwrites what the call before had left.
  searchLimits limits{INT_MAX, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  setPlayingLevel(session_->options, &limits);
  EXPECT_EQ(limits.level, 7) << "UCI_Elo counts only with UCI_LimitStrength on";
  EXPECT_EQ(limits.levelPart, 0);
  EXPECT_EQ(uci("setoption name UCI_LimitStrength value true"), "");
  setPlayingLevel(session_->options, &limits);
  EXPECT_EQ(limits.level, 10);
  // Dividing the gap by 4 may drop a fraction, so the part may be off by 2 from an exact quarter
  // of LEVEL_PARTS.
  EXPECT_NEAR(limits.levelPart, LEVEL_PARTS / 4, 2);
  // The upper level's own rating must give level 11 with no part, not level 10 with a full one.
  EXPECT_EQ(uci("setoption name UCI_Elo value " + std::to_string(high)), "");
  setPlayingLevel(session_->options, &limits);
  EXPECT_EQ(limits.level, 11);
  EXPECT_EQ(limits.levelPart, 0);
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class OptionRow : public OptionFaces, public testing::WithParamInterface<OptionCase> {};

// Checks each row on its own, so that a failure carries the option's name; the order is left to
// the test of the whole lists.
TEST_P(OptionRow, AppearsOnEveryFace) {
  const OptionCase& c = GetParam();
  const std::vector<std::string> uciListing = linesOf(uci("uci"));
  EXPECT_NE(std::find(uciListing.begin(), uciListing.end(), c.uciLine), uciListing.end());
  const std::vector<std::string> features = linesOf(xboard("protover 2"));
  EXPECT_NE(std::find(features.begin(), features.end(), c.featureLine), features.end());
  const std::vector<std::string> help = linesOf(helpText());
  EXPECT_NE(std::find(help.begin(), help.end(), c.helpLine), help.end()) << helpText();
}

TEST_P(OptionRow, SetoptionAndTheXboardOptionCommandSetIt) {
  const OptionCase& c = GetParam();
  // Only the Clear Hash case looks at the filling; for the other rows it makes no difference.
  fillTable();
  EXPECT_EQ(c.observe(session_->options), c.before);
  EXPECT_EQ(uci(c.uciSet), "");
  // For Hash and Threads the observer also asks the engine, and gives -1 when the kept option and
  // the engine disagree. Storing the number without resizing the table or changing the thread
  // count would therefore fail here.
  EXPECT_EQ(c.observe(session_->options), c.afterUciSet);

  // The UCI button has just emptied the table. Without a second filling, the 0 expected after the
  // xboard button would be there already and prove nothing.
  fillTable();
  EXPECT_EQ(xboard(c.xboardSet), "");
  // Each front end keeps options of its own, but both act on one engine. For Hash the table goes
  // from 32 to 16 to 64 MB, and the 64 has to be read from the xboard side, as the UCI options
  // still hold 16.
  EXPECT_EQ(c.observe(xboard_->options), c.afterXboardSet);
}

// The rows that keep a value; a button has none to refuse.
std::vector<OptionCase> rowsWithValues() {
  std::vector<OptionCase> rows;
  for (const OptionCase& c : kOptionCases) {
    // Leaves out Clear Hash and Book File, so 12 of the 14 cases remain. Their null texts must not
    // reach the refusal test, which makes a std::string of each line.
    if (c.uciBad) rows.push_back(c);
  }
  return rows;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so the spaces go:
// "Skill Level" becomes SkillLevel, while UCI_Elo stays as it is.
std::string testNameOf(const testing::TestParamInfo<OptionCase>& info) {
  std::string name = info.param.name;
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// A fixture of its own, because an instantiation runs every TEST_P of its class on all its rows,
// and the refusal test must run on fewer rows than OptionRow.
class OptionValue : public OptionFaces, public testing::WithParamInterface<OptionCase> {};

TEST_P(OptionValue, ABadValueKeepsTheOldOneAndSaysSo) {
  const OptionCase& c = GetParam();
  // Read once from the UCI side and used for both, since the two front ends start with the same
  // values. For Hash this is 32, which has to survive both the 0 and the 65537.
  const int before = c.observe(session_->options);
  // The whole reply is compared, so a refusal that also printed anything else would fail. UCI
  // answers with an info string, xboard with tellusererror.
  EXPECT_EQ(uci(c.uciBad), c.uciRefusal);
  EXPECT_EQ(c.observe(session_->options), before);
  EXPECT_EQ(xboard(c.xboardBad), c.xboardRefusal);
  EXPECT_EQ(c.observe(xboard_->options), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionRow, testing::ValuesIn(kOptionCases), testNameOf);
INSTANTIATE_TEST_SUITE_P(Rows, OptionValue, testing::ValuesIn(rowsWithValues()), testNameOf);

// The names are read without regard to case on both faces; unknown names
// and a table that cannot grow are refused without a change.
TEST_F(OptionFaces, NamesInAnyCaseAndRefusals) {
  EXPECT_EQ(xboard("option move OVERHEAD=70"), "");
  EXPECT_EQ(xboard_->options.moveOverhead, 70);
  // An unknown name gets xboard's general Error reply, unlike a bad value for a known option,
  // which is answered with tellusererror.
  EXPECT_EQ(xboard("option Contempt=4"), "Error (unknown option): Contempt\n");
  EXPECT_EQ(uci("setoption name Contempt value 4"), "info string unknown option 'Contempt'\n");
  // Both spellings must lead to the same row, as the pointers themselves are compared.
  EXPECT_EQ(findOption("CLEAR HASH"), findOption("Clear Hash"));
  // A button acts whatever value comes with it.
  fillTable();
  EXPECT_EQ(uci("setoption name Clear Hash value 3"), "");
  EXPECT_EQ(transpositionPermill(testEngine().table()), 0);
  fillTable();
  EXPECT_EQ(xboard("option Clear Hash=3"), "");
  EXPECT_EQ(transpositionPermill(testEngine().table()), 0);
  // A name has to match in full: the first word of Clear Hash finds nothing.
  EXPECT_EQ(findOption("Clear"), nullptr);
}

// Has the shape of the table's allocation function but gives no memory, so growing can be made to
// fail without using any up.
void* noMemory(std::size_t) { return nullptr; }

TEST_F(OptionFaces, ATableThatCannotGrowKeepsItsSize) {
  // Only obtaining is replaced. Releasing stays the usual function, so memory the table already
  // holds is still given back in the way that belongs to it.
  useTableMemory(&testEngine().table(), {noMemory, releaseTableMemory});
  // 256 is well inside the range of 1 to 65536, so the refusal can come only from the missing
  // memory and not from the check of the value.
  const std::string uciReply = uci("setoption name Hash value 256");
  const std::string xboardReply = xboard("option Hash=256");
  // The usual functions come back before anything is checked, so that a failed expectation cannot
  // leave the shared engine without memory, and TearDown can resize the table.
  useTableMemory(&testEngine().table(), {obtainTableMemory, releaseTableMemory});
  EXPECT_EQ(uciReply, "info string Hash stays at 32 MB: not enough memory\n");
  EXPECT_EQ(xboardReply, "tellusererror Hash stays at 32 MB: not enough memory\n");
  // Both kept options and the table itself must still say 32. An option that had moved to 256
  // would no longer describe the table in use.
  EXPECT_EQ(session_->options.hashMegabytes, 32);
  EXPECT_EQ(xboard_->options.hashMegabytes, 32);
  EXPECT_EQ(testEngine().table().megabytes, 32);
}

}  // namespace
}  // namespace engine
