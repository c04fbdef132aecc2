// The console game played through a pipe: the greeting, the side question,
// the board, the prompts, refused moves and the end of input at a prompt.
// The engine thinks five seconds per move here, so each game stops after
// at most one engine move.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "engine_process.h"

namespace engine::transcripts {

namespace {

const std::string GREETING = "Hello, please enter your name: \n";

std::string sideQuestion(const std::string& name) {
  return "Hi, " + name + "! What side would you like to control?\nPlease enter W for white or B for black: ";
}

const std::string INITIAL_BOARD =
    "\n8  r n b q k b n r"
    "\n7  p p p p p p p p"
    "\n6  - - - - - - - -"
    "\n5  - - - - - - - -"
    "\n4  - - - - - - - -"
    "\n3  - - - - - - - -"
    "\n2  P P P P P P P P"
    "\n1  R N B Q K B N R"
    "\n\n   A B C D E F G H\n";

const std::string BOARD_AFTER_E4 =
    "\n8  r n b q k b n r"
    "\n7  p p p p p p p p"
    "\n6  - - - - - - - -"
    "\n5  - - - - - - - -"
    "\n4  - - - - P - - -"
    "\n3  - - - - - - - -"
    "\n2  P P P P - P P P"
    "\n1  R N B Q K B N R"
    "\n\n   A B C D E F G H\n";

std::string movePrompts(const std::string& name) {
  return "\n\nPlease enter your move, " + name + ".\nPlease enter origin square (ex. e2):";
}

const std::string TARGET_PROMPT = "Please enter target square (ex. e4):";
const std::string REFUSAL = "\nI'm sorry, but that move is not valid";

std::string movePlayed(const std::string& text) { return "\n\nYep, that's legal!\nMove made: " + text + "\n"; }

// The text without the engine's thinking lines (depth, score, time, ...).
std::string withoutThinkingLines(const std::string& text) {
  static const std::regex thinking("^[0-9]+ -?[0-9]+ [0-9]+ ");
  std::string kept;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!std::regex_search(line, thinking)) kept += end == std::string::npos ? line : line + "\n";
    if (end == std::string::npos) return kept;
    start = end + 1;
  }
}

// What follows once the thinking lines are left out: the engine's move
// announced, any board, and the player's next question (where the input ended).
std::regex engineReplyThenPrompt(const std::string& name, const std::string& movePattern) {
  return std::regex("\\n\\nYep, that's legal!\\nMove made: " + movePattern +
                    "\\n"
                    "(?:\\n[1-8] (?: [-pnbrqkPNBRQK]){8}){8}\\n\\n   A B C D E F G H\\n"
                    "\\n\\nPlease enter your move, " +
                    name + "\\.\\nPlease enter origin square \\(ex\\. e2\\):");
}

TEST(ConsoleGame, NoGreetingThroughAPipe) {
  {
    // A name already in the pipe: no greeting; the input ends at the side question.
    engineProcess engine(VADAV_TALVO, "Bob\n");
    EXPECT_EQ(engine.finish(10000), 0);
    EXPECT_EQ(engine.output(), sideQuestion("Bob"));
  }
  {
    // Nothing waiting, and the name comes late: still no greeting, for the
    // input may be an interface's whose first line is slow to come.
    engineProcess engine(VADAV_TALVO, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.send("Ann\r\n");
    EXPECT_EQ(engine.finish(10000), 0);
    EXPECT_EQ(engine.output(), sideQuestion("Ann"));
  }
}

// A person at a terminal is greeted at once: the engine runs on a
// pseudo-terminal, and the greeting comes before anything is typed.
TEST(ConsoleGame, GreetsAtATerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slaveName = ptsname(master);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    const int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) _exit(127);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    close(master);
    execl(VADAV_TALVO, VADAV_TALVO, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string printed;
  const auto start = std::chrono::steady_clock::now();
  while (printed.find(GREETING.substr(0, GREETING.size() - 1)) == std::string::npos &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    pollfd out{master, POLLIN, 0};
    if (poll(&out, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    printed.append(buffer, static_cast<size_t>(got));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  EXPECT_NE(printed.find("Hello, please enter your name: "), std::string::npos) << printed;
}

struct ModeCase {
  const char* firstLine;
  int protocol;  // 1: the protocol loop, 0: a console game for this name
};

TEST(ConsoleGame, OnlyTheSixLettersXboardSelectTheProtocol) {
  const ModeCase cases[] = {
      {"Xboard", 0}, {" xboard", 0}, {"xboar", 0}, {"XBOARD", 0}, {"xboard", 1}, {"xboards are nice", 1},
  };
  for (const ModeCase& c : cases) {
    // A console game ends at once at its side question, for want of input.
    engineProcess engine(VADAV_TALVO, std::string(c.firstLine) + (c.protocol ? "\nprotover 2\n" : "\n"));
    EXPECT_EQ(engine.finish(10000), 0) << c.firstLine;
    if (c.protocol) {
      EXPECT_EQ(engine.output().rfind("feature usermove=1 ", 0), 0u) << c.firstLine << ": " << engine.output();
    } else {
      EXPECT_EQ(engine.output(), sideQuestion(c.firstLine));
    }
  }
}

TEST(ConsoleGame, NameLineIsCutAtNinetyNineCharacters) {
  const std::string longName(150, 'x');
  engineProcess engine(VADAV_TALVO, longName + "\n");
  EXPECT_EQ(engine.finish(10000), 0);
  EXPECT_EQ(engine.output(), sideQuestion(std::string(99, 'x')));
}

TEST(ConsoleGame, WhiteRefusedMovesThenEngineReplies) {
  // e2-e5 is no move; z9 is no square; upper-case E2 E4 is 1. e4. The
  // answers come in one piece with the name, and none may be lost.
  engineProcess engine(VADAV_TALVO, "Bob\nw\ne2\ne5\nz9\ne4\nE2\nE4\n");
  EXPECT_EQ(engine.finish(20000), 0);
  const std::string asked = movePrompts("Bob") + TARGET_PROMPT;
  const std::string opening = sideQuestion("Bob") + INITIAL_BOARD + asked + REFUSAL + INITIAL_BOARD + asked + REFUSAL +
                              INITIAL_BOARD + asked + movePlayed("e2e4") + BOARD_AFTER_E4;
  const std::string& output = engine.output();
  ASSERT_EQ(output.substr(0, opening.size()), opening);
  const std::string reply = withoutThinkingLines(output.substr(opening.size()));
  EXPECT_TRUE(std::regex_match(reply, engineReplyThenPrompt("Bob", "[a-h][78][a-h][56]"))) << reply;
}

TEST(ConsoleGame, LowerCaseBMakesTheEngineOpen) {
  engineProcess engine(VADAV_TALVO, "Ann\nb\n");
  EXPECT_EQ(engine.finish(20000), 0);
  const std::string opening = sideQuestion("Ann") + INITIAL_BOARD;
  const std::string& output = engine.output();
  ASSERT_EQ(output.substr(0, opening.size()), opening);
  const std::string reply = withoutThinkingLines(output.substr(opening.size()));
  EXPECT_TRUE(std::regex_match(reply, engineReplyThenPrompt("Ann", "[a-h][12][a-h][34]"))) << reply;
}

}  // namespace

}  // namespace engine::transcripts
