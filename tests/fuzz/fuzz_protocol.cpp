// Fuzz target: the bytes as protocol lines through the command loop, in
// process. The loop's steps run as runProtocol runs them, with two changes
// that keep a run short and repeatable: searches are held to two plies and
// a few milliseconds, and the input ends where the bytes end.
//
// Standard input is a pipe whose writing end stays with the target, so the
// search's input poll finds only what the target puts there: every search
// runs to its depth or its time, never to an input that happens to be
// attached to the fuzzer. (Marking the queue as ended would stop each search
// at its first poll, and the search would hardly be exercised.)
//
// A line that starts with the byte 0x01 arrives during a search instead: it
// is written, without that byte, into the pipe just before the next search
// starts, one such line per search, where the search's poll finds it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/protocol_game.h"
#include "frontend/platform.h"
#include "frontend/thinking.h"
#include "frontend/protocol.h"
#include "fuzz/fuzz_support.h"
#include "search/driver.h"

namespace {

using engine::protocolState;

constexpr int SEARCH_DEPTH = 2;
constexpr int SEARCH_MILLIS = 20;

constexpr char DURING_SEARCH = '\x01';

int inputWriter = -1;  // the pipe's writing end, open for the life of the process

void quietInput() {
  if (inputWriter >= 0) return;
  int ends[2];
  if (pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) < 0) std::abort();
  close(ends[0]);
  inputWriter = ends[1];
}

// Lines for the searches, in order, each with its line end.
struct searchInput {
  std::vector<std::string> lines;
  std::size_t next = 0;

  void beforeSearch() {
    if (next >= lines.size()) return;
    const std::string& line = lines[next++];
    // Short lines go into a pipe in one piece, so the poll never waits.
    if (write(inputWriter, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
  }
};

// What no search read stays out of the next run.
void drainInput() {
  char bytes[256];
  while (engine::checkInput()) {
    if (read(STDIN_FILENO, bytes, sizeof bytes) <= 0) break;
  }
}

// Splits the bytes into the queued input and the lines for the searches.
std::string splitInput(const std::uint8_t* data, std::size_t size, searchInput* during) {
  std::string queued;
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    const char* line = reinterpret_cast<const char*>(data + start);
    const std::size_t length = end - start;
    if (length > 0 && line[0] == DURING_SEARCH) {
      during->lines.emplace_back(line + 1, length - 1);
      during->lines.back() += '\n';
    } else {
      queued.append(line, length);
      if (end < size) queued += '\n';
    }
    start = end + 1;
  }
  return queued;
}

// Every field back to its start-up value, as a new process has it.
void freshState(protocolState* s) {
  s->game.sideToMove = 'W';
  s->engineSide = 'B';
  s->opponentSide = 'W';
  s->forceMode = s->analyzeMode = s->ponderMode = s->gameInProgress = 0;
  s->protoverSeen = s->icsMode = s->computerOpponent = 0;
  s->maxDepth = 2147483647;
  s->movesPerControl = engine::NOT_SET;
  s->timePerMove = engine::NOT_SET;
  s->increment = 0;
  engine::resetProtocol(s);
  engine::MAXTIME = 5000;
}

// Searches stay short whatever "sd", "st", "level" and "time" asked for.
void limitSearch(protocolState* s) {
  if (s->maxDepth > SEARCH_DEPTH) s->maxDepth = SEARCH_DEPTH;
  if (engine::MAXTIME > SEARCH_MILLIS) engine::MAXTIME = SEARCH_MILLIS;
}

void checkState(const protocolState* s) {
  using engine::fuzzing::check;
  engine::fuzzing::checkBoard(s->game.board);
  check(s->game.sideToMove == 'W' || s->game.sideToMove == 'B', "side to move is neither W nor B");
  check(!s->game.moves.empty(), "the game record is empty");
  check(std::memcmp(&s->game.moves.back(), &s->game.lastMove, sizeof s->game.lastMove) == 0,
        "the last record of the game differs from lastMove");
  check(s->pendingInput.length >= 0 && s->pendingInput.length <= engine::PENDING_CAPACITY &&
            s->pendingInput.text[s->pendingInput.length] == '\0',
        "the input queue lost its bounds");
}

// The analysis or pondering search of an idle loop, as runProtocol starts it.
void idleSearch(protocolState* s, searchInput* during) {
  const int pondering = s->ponderMode && s->game.sideToMove != s->engineSide && !s->forceMode && s->gameInProgress &&
                        engine::historyCount(s->game) > 1;
  if (!pondering && !s->analyzeMode) return;
  during->beforeSearch();
  int score = 0;
  s->pendingInput.bareMovesStop = !s->protoverSeen;
  engine::xboardInput input{&s->pendingInput, 1};
  const engine::searchHooks hooks = engine::thinkingHooks(&input);
  engine::buildTree(s->game.board, s->game.lastMove, s->maxDepth, s->game.sideToMove, &score, &s->game.positions,
                    &hooks, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  fuzzing::prepareOnce();
  quietInput();
  static protocolState* s = new protocolState;  // about a megabyte: never on the stack
  freshState(s);

  // The queued input is what arrives before the end of input.
  searchInput during;
  std::string queued = splitInput(data, size, &during);
  if (queued.size() > static_cast<std::size_t>(PENDING_CAPACITY)) queued.resize(PENDING_CAPACITY);
  appendInput(&s->pendingInput, queued.data(), static_cast<int>(queued.size()));

  int handled = 0;
  for (;;) {
    limitSearch(s);
    // 1. The engine's turn.
    if (s->game.sideToMove == s->engineSide && !s->forceMode && !s->analyzeMode && s->gameInProgress) {
      during.beforeSearch();
      engineMove(s);
      checkState(s);
    }
    // 2. The line handled last leaves the queue.
    if (handled > 0) removeInput(&s->pendingInput, handled);
    // 3.-4. Without a complete line: the idle search, then the end of input.
    if (firstLineLength(&s->pendingInput) == 0) {
      s->commandLine[0] = '\0';
      idleSearch(s, &during);
      checkState(s);
      if (firstLineLength(&s->pendingInput) == 0) {
        if (s->pendingInput.length == 0) break;
        const char lineEnd = '\n';
        appendInput(&s->pendingInput, &lineEnd, 1);
      }
    }
    // 5. The first line becomes the command line, cut to fit.
    handled = firstLineLength(&s->pendingInput);
    fuzzing::check(handled > 0, "no complete line after the line end was added");
    int copied = handled < COMMAND_LINE_SIZE - 1 ? handled : COMMAND_LINE_SIZE - 2;
    std::memcpy(s->commandLine, s->pendingInput.text, static_cast<std::size_t>(copied));
    if (s->commandLine[copied - 1] != '\n') s->commandLine[copied++] = '\n';
    s->commandLine[copied] = '\0';
    // 6. Handle it; "quit" ends the run.
    if (!handleCommand(s)) break;
    checkState(s);
  }
  drainInput();
  return 0;
}
