// Whole protocol sessions: every <name>.in in this folder is played into
// the engine through a pipe, and the output is compared with <name>.out.
//
// <name>.in holds the lines sent, in order. The lines before the first
// directive are in the pipe before the engine starts. Other lines:
//   ; text                 a comment, not sent
//   # wait REGEX           wait (20 s at most) for an output line matching REGEX
//   # within MS REGEX      the same, failing after MS milliseconds
//   # sleep MS             pause
//   # partial TEXT         send TEXT without a line end
//   # signal INT           send SIGINT to the engine
//   # close                close the engine's standard input
//   # ends MS              the engine must end by itself within MS milliseconds
// The input is closed after the last line; the engine must then end by
// itself with exit status 0.
//
// <name>.out holds the output lines expected, all of them and in order,
// once the thinking lines (they start with the depth, the score and the
// time) and the UCI iteration lines ("info depth ...") are left out. A line
// "~REGEX" matches any line that REGEX matches whole; any other line must be
// equal. Wherever a "bestmove" line is printed, an "info depth" line comes
// right before it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_process.h"
#include "session_names.h"

namespace engine::transcripts {

namespace {

constexpr int WAIT_LIMIT_MS = 20000;
constexpr int EXIT_LIMIT_MS = 20000;

std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> allLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; start < output.size(); start = end + 1) {
    end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(start, end - start));
  }
  return lines;
}

// The output without the thinking lines of the search.
std::vector<std::string> fixedLines(const std::string& output) {
  static const std::regex thinking("^[0-9]+ -?[0-9]+ [0-9]+ |^info depth ");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; start < output.size(); start = end + 1) {
    end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (!std::regex_search(line, thinking)) lines.push_back(line);
  }
  return lines;
}

int lineMatches(const std::string& expected, const std::string& actual) {
  if (!expected.empty() && expected[0] == '~') return std::regex_match(actual, std::regex(expected.substr(1)));
  return expected == actual;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  | " + line + "\n";
  return text;
}

// Plays the script of a .in file into a running engine.
void playScript(engineProcess& engine, const std::vector<std::string>& script, std::size_t first) {
  std::size_t cursor = 0;
  std::string batch;
  auto flush = [&] {
    engine.send(batch);
    batch.clear();
  };
  for (std::size_t i = first; i < script.size(); ++i) {
    const std::string& line = script[i];
    if (!line.empty() && line[0] == ';') continue;
    if (line.empty() || line[0] != '#') {
      batch += line + "\n";
      continue;
    }
    flush();
    std::istringstream words(line.substr(1));
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "wait" || verb == "within") {
      int limit = WAIT_LIMIT_MS;
      if (verb == "within") {
        const std::size_t space = rest.find(' ');
        limit = std::stoi(rest.substr(0, space));
        rest = rest.substr(space + 1);
      }
      if (!engine.waitForLine(rest, limit, &cursor)) {
        ADD_FAILURE() << "no line matching '" << rest << "' within " << limit << " ms (script line " << i + 1
                      << "); output so far:\n"
                      << engine.output();
        return;
      }
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
    } else if (verb == "partial") {
      engine.send(rest);
    } else if (verb == "signal" && rest == "INT") {
      engine.signal(SIGINT);
    } else if (verb == "close") {
      engine.closeInput();
    } else if (verb == "ends") {
      if (engine.waitForExit(std::stoi(rest)) < 0) {
        ADD_FAILURE() << "still running " << rest << " ms after script line " << i;
        return;
      }
    } else {
      ADD_FAILURE() << "unknown directive on script line " << i + 1 << ": " << line;
      return;
    }
  }
  flush();
}

class Session : public testing::TestWithParam<const char*> {};

TEST_P(Session, PrintsTheExpectedLines) {
  const std::filesystem::path base = std::filesystem::path(TRANSCRIPT_DIR) / GetParam();
  const std::vector<std::string> script = readLines(base.string() + ".in");
  const std::vector<std::string> expected = readLines(base.string() + ".out");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(expected.empty()) << "missing or empty " << base.string() << ".out";

  // The lines before the first directive wait in the pipe from the start.
  std::string initial;
  std::size_t first = 0;
  for (; first < script.size() && (script[first].empty() || script[first][0] != '#'); ++first) {
    if (!script[first].empty() && script[first][0] == ';') continue;
    initial += script[first] + "\n";
  }

  engineProcess engine(VADAV_TALVO, initial);
  playScript(engine, script, first);
  const int status = engine.finish(EXIT_LIMIT_MS);
  EXPECT_EQ(status, 0) << "exit status (-1: still running after " << EXIT_LIMIT_MS << " ms)";

  const std::vector<std::string> actual = fixedLines(engine.output());
  int same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) same = lineMatches(expected[i], actual[i]);
  EXPECT_TRUE(same) << "expected:\n" << joined(expected) << "printed (thinking lines left out):\n" << joined(actual);

  // A UCI search ends with its last info line, then its move; a "go"
  // without a position to search says why before its "bestmove 0000".
  const std::vector<std::string> all = allLines(engine.output());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].rfind("bestmove", 0) != 0) continue;
    const int refused = all[i] == "bestmove 0000" && i > 0 && all[i - 1].rfind("info string no position", 0) == 0;
    EXPECT_TRUE(refused || (i > 0 && all[i - 1].rfind("info depth ", 0) == 0))
        << "no info line right before line " << i + 1 << ":\n"
        << joined(all);
  }
}

TEST(ProtocolInput, LongLinesAreCutOrDroppedAndOddBytesRead) {
  engineProcess engine(VADAV_TALVO, "xboard\nprotover 2\n");
  // Cut at the command line's size: the digits far out are not read, and
  // the rest of the line is no line of its own.
  engine.send("ping 1" + std::string(300, ' ') + "2\nping 2\n");
  // Longer than the whole input buffer: dropped through its line end.
  engine.send("ping 3" + std::string(2 << 20, 'x') + "\nping 4\n");
  // A NUL byte reads as a space; '\r' before the line end is dropped.
  engine.send(std::string("ping 7\0 8\r\n", 11));
  engine.send("quit\n");
  EXPECT_EQ(engine.finish(EXIT_LIMIT_MS), 0);
  // The pongs follow the feature lines, which end with "feature done=1".
  const std::vector<std::string> lines = fixedLines(engine.output());
  std::size_t first = 0;
  while (first < lines.size() && lines[first] != "feature done=1") ++first;
  ASSERT_EQ(lines.size(), first + 5) << engine.output();
  EXPECT_EQ(lines[first + 1], "pong 1");
  EXPECT_EQ(lines[first + 2], "pong 2");
  EXPECT_EQ(lines[first + 3], "pong 4");
  EXPECT_EQ(lines[first + 4], "pong 78");
}

// ---------------------------------------------------------------------------
// Interface dialects: how each xboard-speaking interface opens and plays,
// and what the engine must answer it, thinking lines included. A script
// holds the lines of a .in file; every line printed is compared in order
// with `expected`, where "~REGEX" matches one line, "*REGEX" any number of
// lines (none too) and "+REGEX" one or more.

struct DialectCase {
  const char* name;
  std::vector<std::string> script;
  std::vector<std::string> expected;
};

void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.name; }

// What "protover 2" is answered with, up to "feature done=1".
const std::string FEATURES = "~feature usermove=1 .*";
const std::string OPTIONS = "*feature option=.*";
const std::string DONE = "feature done=1";
const std::string CECP_LINE =
    "[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [a-h][1-8][a-h][1-8][qrbn]?( [a-h][1-8][a-h][1-8][qrbn]?)*[!?]?";

// 1 when `actual` from `from` on matches `expected` from `at` on.
int linesMatch(const std::vector<std::string>& expected, std::size_t at, const std::vector<std::string>& actual,
               std::size_t from) {
  if (at == expected.size()) return from == actual.size();
  const std::string& pattern = expected[at];
  if (!pattern.empty() && (pattern[0] == '*' || pattern[0] == '+')) {
    const std::regex each(pattern.substr(1));
    std::size_t end = from;
    if (pattern[0] == '+') {
      if (end == actual.size() || !std::regex_match(actual[end], each)) return 0;
      ++end;
    }
    for (;; ++end) {
      if (linesMatch(expected, at + 1, actual, end)) return 1;
      if (end == actual.size() || !std::regex_match(actual[end], each)) return 0;
    }
  }
  return from < actual.size() && lineMatches(pattern, actual[from]) && linesMatch(expected, at + 1, actual, from + 1);
}

// clang-format off
const DialectCase kDialectCases[] = {
    // eboard: protover 2, no answer to the features, "nopost", bare moves.
    // The features are not in force: the bare move is the opponent's, and
    // the engine replies with its move and no thinking lines.
    {"EboardLeavesFeaturesUnanswered",
     {"xboard", "protover 2", "nopost", "new", "level 0 1 0", "e2e4", "# wait ^move", "e7e5", "foo", "ping 1",
      "# wait ^pong 1", "quit"},
     {FEATURES, OPTIONS, DONE, "~move [a-h][78][a-h][56]", "Illegal move: e7e5", "Error (unknown command): foo",
      "pong 1"}},
    // knights: features accepted, but never "post": no thinking line may
    // reach it, for it reads moves out of them.
    {"KnightsNeverSendsPost",
     {"xboard", "protover 2", "accepted usermove", "accepted ping", "new", "level 0 1 0", "usermove e2e4",
      "# wait ^move", "ping 1", "# wait ^pong 1", "quit"},
     {FEATURES, OPTIONS, DONE, "~move [a-h][78][a-h][56]", "pong 1"}},
    // After "post", CECP's lines: no "-" or "(r)", no summary line.
    {"PostShowsCecpLinesUntilNopost",
     {"xboard", "protover 2", "accepted usermove", "new", "post", "sd 3", "usermove e2e4", "# wait ^move", "nopost",
      "usermove d2d4", "# wait ^move", "ping 1", "# wait ^pong 1", "quit"},
     {FEATURES, OPTIONS, DONE, "+" + CECP_LINE, "~move [a-h][78][a-h][56]", "~move [a-h][1-8][a-h][1-8]",
      "pong 1"}},
    // The old protocol: the old lines and their summary after "post".
    {"OldProtocolKeepsItsLines",
     {"xboard", "new", "post", "sd 2", "e2e4", "# wait ^move", "quit"},
     {"+[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ (-|\\(r\\)) [a-h][1-8][a-h][1-8].*", "~[0-9]+ [0-9]+ [0-9]+ ",
      "~move [a-h][78][a-h][56]"}},
    // scid's analysis: its opening twice, a word of another engine's, then
    // "analyze": the repeated "xboard" is no unknown command, the analysis
    // shows CECP's lines without "post" needed, and "exit" ends it.
    {"ScidAnalysis",
     {"xboard", "protover 2", "ponder off", "post", "force", "xboard", "protover 2", "ponder off", "post",
      "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "analyze", "# wait ^3 ", "exit",
      "ping 1", "# wait ^pong 1", "quit"},
     {FEATURES, OPTIONS, DONE, "Error (unknown command): ponder", FEATURES, OPTIONS, DONE,
      "Error (unknown command): ponder", "+" + CECP_LINE, "pong 1"}},
    // Protocol 1 (no "protover"): unknown words get the error reply, as in
    // protocol 2, and the commands of the option table are commands.
    {"OldProtocolUnknownWordsAndMemory",
     {"xboard", "new", "force", "foo", "memory 32", "cores 1", "egtpath syzygy /tb", "option Ponder=0",
      "option Contempt=4", "e2e4", "e2e4", "e7e6", "ping 1", "quit"},
     {"Error (unknown command): foo", "Error (unknown option): Contempt", "Illegal move: e2e4",
      "pong 1"}},
    // "new" removes the depth limit of "sd": the second game's search
    // goes past depth 2, and "?" ends it.
    {"NewAfterSd",
     {"xboard", "protover 2", "accepted usermove", "post", "new", "sd 2", "go", "# wait ^move", "new", "st 30",
      "go", "# wait ^3 ", "?", "# wait ^move", "quit"},
     {FEATURES, OPTIONS, DONE, "~1 .*", "~2 .*", "~move [a-h][1-8][a-h][1-8]", "~1 .*", "~2 .*", "+[3-9] .*",
      "~move [a-h][1-8][a-h][1-8]"}},
    // A first line that comes late: no greeting in the protocol's stream.
    {"LateFirstLine",
     {"# sleep 300", "xboard", "protover 2", "ping 1", "quit"},
     {FEATURES, OPTIONS, DONE, "pong 1"}},
    // "hint" names a legal move for the side to move, under either
    // protocol, and nothing once the game is over.
    {"HintAnswersAMove",
     {"xboard", "protover 2", "accepted usermove", "new", "hint", "force",
      "setboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "hint", "ping 1", "quit"},
     {FEATURES, OPTIONS, DONE, "~Hint: [a-h][1-8][a-h][1-8]", "pong 1"}},
    {"HintUnderTheOldProtocol",
     {"xboard", "new", "force", "e2e4", "hint", "ping 1", "quit"},
     {"~Hint: [a-h][78][a-h][56]", "pong 1"}},
};
// clang-format on

class Dialect : public testing::TestWithParam<DialectCase> {};

TEST_P(Dialect, AnswersAsTheInterfaceNeeds) {
  const DialectCase& c = GetParam();
  std::string initial;
  std::size_t first = 0;
  for (; first < c.script.size() && c.script[first][0] != '#'; ++first) initial += c.script[first] + "\n";
  engineProcess engine(VADAV_TALVO, initial);
  playScript(engine, c.script, first);
  EXPECT_EQ(engine.finish(EXIT_LIMIT_MS), 0);
  const std::vector<std::string> actual = allLines(engine.output());
  EXPECT_TRUE(linesMatch(c.expected, 0, actual, 0)) << "expected:\n"
                                                    << joined(c.expected) << "printed:\n"
                                                    << joined(actual);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, Dialect, testing::ValuesIn(kDialectCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Transcripts, Session, testing::ValuesIn(kSessionNames),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

}  // namespace engine::transcripts
