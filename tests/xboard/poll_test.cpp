// Input polling during a search, with a pipe as standard input: which lines
// stop the search, that every line stays queued for the command loop, and
// the pending-input text itself (NUL bytes, line ends, its capacity).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hash/history.h"
#include "movegen/move_stack.h"
#include "platform/platform.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "session/input_queue.h"
#include "support/engine.h"
#include "support/setup.h"
#include "xboard/poll.h"
#include "xboard/thinking.h"

namespace engine {
namespace {

using testing_support::captureOutput;
using testing_support::setup;
using testing_support::setupFromFen;

// The queue holds a mebibyte: never on the stack.
std::unique_ptr<inputText> emptyQueue() {
  auto queue = std::make_unique<inputText>();
  clearInput(queue.get());
  return queue;
}

void queueText(inputText* queue, const std::string& text) {
  appendInput(queue, text.data(), static_cast<int>(text.size()));
}

std::string queued(const inputText& queue) { return std::string(queue.text, static_cast<std::size_t>(queue.length)); }

// Standard input replaced by the read end of a pipe for one test.
class PipeInput : public testing::Test {
 protected:
  void SetUp() override {
    savedInput_ = dup(STDIN_FILENO);
    ASSERT_GE(savedInput_, 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_GE(dup2(ends[0], STDIN_FILENO), 0);
    close(ends[0]);
    writeEnd_ = ends[1];
    queue_ = emptyQueue();
  }

  void TearDown() override {
    closeWriter();
    dup2(savedInput_, STDIN_FILENO);
    close(savedInput_);
  }

  void send(const std::string& text) {
    ASSERT_EQ(write(writeEnd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  void closeWriter() {
    if (writeEnd_ >= 0) close(writeEnd_);
    writeEnd_ = -1;
  }

  int writeEnd_ = -1;
  int savedInput_ = -1;
  std::unique_ptr<inputText> queue_;
};

// ---------------------------------------------------------------------------
// One write, one poll. The queue already holds a line the command loop has
// not handled yet; it is never examined again and stays first.

struct PollCase {
  const char* name;
  const char* arriving;
  int analyzing;
  int bareMoves;  // under the old protocol a bare move is the opponent's move
  int stops;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name << " analyzing " << c.analyzing; }

// clang-format off
const PollCase kPollCases[] = {
    {"Time", "time 100\n", 0, 0, 0},
    {"Otim", "otim 250\n", 0, 0, 0},
    {"Ping", "ping 7\n", 0, 0, 0},
    {"Level", "level 40 5 0\n", 0, 0, 0},
    {"Post", "post\n", 1, 0, 0},
    {"Hard", "hard\n", 1, 0, 0},
    {"UserMove", "usermove e2e4\n", 0, 0, 1},
    {"UserMoveWhilePondering", "usermove e7e5\n", 1, 0, 1},
    {"QuestionMark", "?\n", 0, 0, 1},
    {"New", "new\n", 0, 0, 1},
    {"Quit", "quit\n", 0, 0, 1},
    {"Force", "force\n", 0, 0, 1},
    {"Result", "result 1-0 {White mates}\n", 0, 0, 1},
    {"Setboard", "setboard 8/8/8/8/8/8/8/K6k w - -\n", 0, 0, 1},
    {"Undo", "undo\n", 0, 0, 1},
    {"Remove", "remove\n", 0, 0, 1},
    {"Analyze", "analyze\n", 0, 0, 1},
    {"Exit", "exit\n", 1, 0, 1},
    {"CommandIsAPrefix", "newx\n", 0, 0, 1},
    {"CommandNotAtTheStart", " new\n", 0, 0, 0},
    {"EasyWhilePondering", "easy\n", 1, 0, 1},
    {"EasyInTheEnginesOwnSearch", "easy\n", 0, 0, 0},
    {"BareMoveUnderTheOldProtocol", "e2e4\n", 1, 1, 1},
    {"BareMoveUnderTheNewProtocol", "e2e4\n", 1, 0, 0},
    {"QuestionMarkUnderTheOldProtocol", "?\n", 0, 1, 1},
    {"UnknownWordUnderTheOldProtocol", "hint\n", 0, 1, 0},
    {"CommandWordIsNoBareMove", "easy\n", 0, 1, 0},
    {"Memory", "memory 64\n", 0, 0, 0},
    {"SecondLineOfOneReadStops", "otim 5\n?\n", 0, 0, 1},
    {"NeitherLineOfOneReadStops", "time 1\notim 2\n", 0, 0, 0},
    {"StopFollowedByAnotherLine", "quit\ntime 1\n", 0, 0, 1},
};
// clang-format on

class PollLines : public PipeInput, public testing::WithParamInterface<PollCase> {};

TEST_P(PollLines, TellsWhetherTheSearchStopsAndQueuesEveryLine) {
  const PollCase& c = GetParam();
  queueText(queue_.get(), "ping 1\n");
  queue_->bareMovesStop = c.bareMoves;
  send(c.arriving);
  EXPECT_EQ(pollForInterrupt(queue_.get(), c.analyzing, readStandardInput), c.stops);
  EXPECT_EQ(queued(*queue_), std::string("ping 1\n") + c.arriving);
  EXPECT_EQ(queue_->ended, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PollLines, testing::ValuesIn(kPollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST_F(PipeInput, NothingWaitingLeavesTheQueue) {
  queueText(queue_.get(), "ping 1\n");
  EXPECT_EQ(pollForInterrupt(queue_.get(), 1, readStandardInput), 0);
  EXPECT_EQ(queued(*queue_), "ping 1\n");
  EXPECT_EQ(queue_->ended, 0);
}

TEST_F(PipeInput, NullQueueNeverLooks) {
  send("?\n");
  EXPECT_EQ(pollForInterrupt(nullptr, 1, readStandardInput), 0);
  // The line is still waiting for the next real poll.
  EXPECT_EQ(checkInput(), 1);
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 1);
  EXPECT_EQ(queued(*queue_), "?\n");
}

// A line longer than one read is collected over several reads.
TEST_F(PipeInput, LongLineIsReadWhole) {
  const std::string longLine = "time " + std::string(250, '9') + "\n";
  send(longLine + "?\n");
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 1);
  EXPECT_EQ(queued(*queue_), longLine + "?\n");
}

// Complete lines queued before the poll were there when the search began;
// the command loop handles them afterwards.
TEST_F(PipeInput, EarlierCompleteLinesAreNotExaminedAgain) {
  queueText(queue_.get(), "quit\n");
  send("time 1\n");
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 0);
  EXPECT_EQ(queued(*queue_), "quit\ntime 1\n");
}

// The start of a line came with an earlier read; its end arrives now.
TEST_F(PipeInput, StopCommandCompletedByThisRead) {
  queueText(queue_.get(), "ping 1\nus");
  send("ermove e2e4\n");
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 1);
  EXPECT_EQ(queued(*queue_), "ping 1\nusermove e2e4\n");
}

// A line arriving in two pieces: the poll waits for its end.
TEST_F(PipeInput, StopCommandSplitAcrossTwoWrites) {
  queueText(queue_.get(), "ping 1\n");
  send("us");
  std::thread writer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    send("ermove e2e4\n");
  });
  const int stops = pollForInterrupt(queue_.get(), 0, readStandardInput);
  writer.join();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(queued(*queue_), "ping 1\nusermove e2e4\n");
}

TEST_F(PipeInput, EndOfInputStopsAndIsRemembered) {
  queueText(queue_.get(), "ping 1\n");
  closeWriter();
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 1);
  EXPECT_EQ(queue_->ended, 1);
  EXPECT_EQ(queued(*queue_), "ping 1\n");
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 1);
  EXPECT_EQ(queued(*queue_), "ping 1\n");
}

TEST_F(PipeInput, EndOfInputInsideALine) {
  send("us");
  closeWriter();
  EXPECT_EQ(pollForInterrupt(queue_.get(), 0, readStandardInput), 1);
  EXPECT_EQ(queue_->ended, 1);
  EXPECT_EQ(queued(*queue_), "us");
}

// ---------------------------------------------------------------------------
// The search polls its input.

struct ThinkingSummary {
  std::vector<int> depths;
  std::vector<std::string> firstMoves;
  int summaryDepth = -1;
};

ThinkingSummary thinkingLines(const std::string& out) {
  const char* thinking = "^[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ (- |\\(r\\) )[a-h][1-8][a-h][1-8]( [a-h][1-8][a-h][1-8])*$";
  const char* summary = "^[0-9]+ [0-9]+ [0-9]+ $";
  ThinkingSummary parsed;
  std::istringstream stream(out);
  for (std::string text; std::getline(stream, text);) {
    std::istringstream fields(text);
    if (testing::Value(text, testing::MatchesRegex(thinking))) {
      int depth = 0;
      std::string value, time, nodes, marker, first;
      fields >> depth >> value >> time >> nodes >> marker >> first;
      parsed.depths.push_back(depth);
      parsed.firstMoves.push_back(first);
    } else if (testing::Value(text, testing::MatchesRegex(summary))) {
      fields >> parsed.summaryDepth;
    } else {
      ADD_FAILURE() << "unexpected output line: [" << text << "]";
    }
  }
  return parsed;
}

std::string moveText(const move& m) {
  return {static_cast<char>('a' + m.fromFile), static_cast<char>('1' + m.fromRank), static_cast<char>('a' + m.toFile),
          static_cast<char>('1' + m.toRank)};
}

// Analysis has no time or depth limit: only the '?' ends it. The first
// iteration never polls at the root and has no check to extend here, so
// the interrupt comes in the second, and the move of the first is returned.
TEST_F(PipeInput, QuestionMarkEndsAnAnalysis) {
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const std::string board = testing_support::boardText(s.board);
  positionHistory history;
  clearStack(&history);
  send("?\n");
  // An analysis that never stops would hang the run: end it with a message.
  std::promise<void> stopped;
  std::thread watchdog([finished = stopped.get_future()] {
    if (finished.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
      std::fprintf(stderr, "the analysis did not stop on '?'\n");
      std::abort();
    }
  });
  int score = 0;
  move best{};
  xboardInput input{queue_.get(), 1, readStandardInput};
  const searchHooks hooks = xboardThinkingHooks(&input);
  const std::string out = captureOutput([&] {
    best =
        buildTree(&testEngine().search(), s.board, s.lastMove, INT_MAX, 'W', &score, &history, &hooks, NO_TIME_LIMIT);
  });
  stopped.set_value();
  watchdog.join();
  const ThinkingSummary lines = thinkingLines(out);
  ASSERT_EQ(lines.depths.size(), 1u) << out;
  EXPECT_EQ(lines.depths[0], 1);
  EXPECT_EQ(lines.firstMoves[0], moveText(best));
  EXPECT_EQ(lines.summaryDepth, 2);
  EXPECT_EQ(score, NOVAL);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  EXPECT_EQ(testEngine().search().interrupt, 1);
  EXPECT_EQ(queued(*queue_), "?\n");
  EXPECT_EQ(testing_support::boardText(s.board), board);
  EXPECT_EQ(history.top, 2);
}

// "easy" does not end the engine's own search.
TEST_F(PipeInput, EasyDoesNotEndTheEnginesOwnSearch) {
  setup s = setupFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  positionHistory history;
  clearStack(&history);
  send("easy\n");
  int score = 0;
  move best{};
  xboardInput input{queue_.get(), 0, readStandardInput};
  const searchHooks hooks = xboardThinkingHooks(&input);
  const std::string out = captureOutput(
      [&] { best = buildTree(&testEngine().search(), s.board, s.lastMove, 3, 'B', &score, &history, &hooks, 5000); });
  const ThinkingSummary lines = thinkingLines(out);
  ASSERT_FALSE(lines.depths.empty()) << out;
  EXPECT_EQ(lines.depths.back(), 3) << out;
  EXPECT_EQ(testEngine().search().interrupt, 0);
  EXPECT_NE(score, NOVAL);
  EXPECT_EQ(isLegal(best, s.board, s.lastMove), 1);
  EXPECT_EQ(queued(*queue_), "easy\n");
}

// ---------------------------------------------------------------------------
// The pending-input text.

struct AppendCase {
  const char* name;
  std::vector<std::string> pieces;  // appended one after the other
  std::string expected;
};

void PrintTo(const AppendCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const AppendCase kAppendCases[] = {
    {"PlainLines", {"time 1\n", "otim 2\n"}, "time 1\notim 2\n"},
    {"NulReadsAsSpace", {std::string("usermove\0e2e4\n", 14)}, "usermove e2e4\n"},
    {"CarriageReturnBeforeLineEndDropped", {"ping 1\r\n"}, "ping 1\n"},
    {"CarriageReturnSplitFromLineEnd", {"ping 1\r", "\n"}, "ping 1\n"},
    {"LoneCarriageReturnKept", {"a\rb\n"}, "a\rb\n"},
    {"PartialLineKept", {"time 1\nus"}, "time 1\nus"},
};
// clang-format on

class AppendInput : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendInput, NormalisesTheBytes) {
  const AppendCase& c = GetParam();
  auto queue = emptyQueue();
  for (const std::string& piece : c.pieces) queueText(queue.get(), piece);
  EXPECT_EQ(queued(*queue), c.expected);
  EXPECT_EQ(queue->text[queue->length], '\0');
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendInput, testing::ValuesIn(kAppendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that does not fit is dropped through its line end, also when its
// rest comes in later pieces; the lines before and after it stay.
TEST(AppendInputCapacity, OverLongLineIsDroppedThroughItsEnd) {
  auto queue = emptyQueue();
  queueText(queue.get(), "keep\n");
  queueText(queue.get(), std::string(PENDING_CAPACITY, 'x'));
  EXPECT_LE(queue->length, PENDING_CAPACITY);
  queueText(queue.get(), "still the same line");
  queueText(queue.get(), "\nnext\n");
  EXPECT_EQ(queued(*queue), "keep\nnext\n");
  EXPECT_EQ(queue->text[queue->length], '\0');
}

TEST(AppendInputCapacity, FullQueueTakesNothingMore) {
  auto queue = emptyQueue();
  queueText(queue.get(), "keep\n");
  const std::string filler = std::string(PENDING_CAPACITY - 6, 'x') + "\n";
  queueText(queue.get(), filler);
  ASSERT_EQ(queue->length, PENDING_CAPACITY);
  queueText(queue.get(), "more\n");
  EXPECT_EQ(queue->length, PENDING_CAPACITY);
  EXPECT_EQ(queued(*queue), "keep\n" + filler);
  EXPECT_EQ(queue->text[PENDING_CAPACITY], '\0');
  // Once the command loop has taken a line there is room again.
  removeInput(queue.get(), firstLineLength(queue.get()));
  queueText(queue.get(), "more\n");
  EXPECT_EQ(queue->length, PENDING_CAPACITY);
  EXPECT_EQ(queued(*queue), filler + "more\n");
}

}  // namespace
}  // namespace engine
