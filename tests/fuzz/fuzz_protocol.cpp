// Fuzz target: the bytes as protocol lines through the command loop, in
// process. protocolStep runs the loop one cycle at a time, with two
// additions that keep a run short and repeatable: before each cycle the
// searches are held to two plies and a few milliseconds, and the input ends
// where the bytes end.
//
// Standard input is a pipe whose writing end stays with the target, so the
// search's input poll finds only what the target puts there: every search
// runs to its depth or its time, never to an input that happens to be
// attached to the fuzzer. Once the queued lines are used up, the queue is
// marked as ended, as the real end of input marks it.
//
// A line that starts with the byte 0x01 arrives during a search instead: it
// is written, without that byte, into the pipe before the next cycle that
// starts a search, one such line per cycle, where the search's poll finds it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "xboard/protocol.h"

namespace {

using engine::fuzzing::drainInput;
using engine::fuzzing::DURING_SEARCH;
using engine::fuzzing::inputWriter;
using engine::fuzzing::quietInput;
using engine::fuzzing::splitInput;

using engine::protocolState;

constexpr int SEARCH_DEPTH = 2;
constexpr int SEARCH_MILLIS = 20;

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

// Searches stay short whatever "sd", "st", "level" and "time" asked for.
void limitSearch(protocolState* s) {
  if (s->maxDepth > SEARCH_DEPTH) s->maxDepth = SEARCH_DEPTH;
  s->timeCap = SEARCH_MILLIS;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  fuzzing::prepareOnce();
  quietInput();
  static protocolState* s = new protocolState;  // about a megabyte: never on the stack
  resetProtocol(s, &engine::fuzzing::fuzzEngine());

  // The queued input is what arrives before the end of input.
  searchInput during;
  std::string queued = splitInput(data, size, &during.lines);
  if (queued.size() > static_cast<std::size_t>(PENDING_CAPACITY)) queued.resize(PENDING_CAPACITY);
  appendInput(&s->pendingInput, queued.data(), static_cast<int>(queued.size()));

  for (;;) {
    limitSearch(s);
    if (firstLineLength(&s->pendingInput) == 0) s->pendingInput.ended = 1;
    if (engineToMove(*s) || idleSearchDue(*s)) during.beforeSearch();
    if (!protocolStep(s)) break;
    checkState(s);
  }
  drainInput();
  return 0;
}
