// Input polling during a search.
#include "xboard/poll.h"

#include <cstring>

#include "xboard/protocol.h"

namespace engine {

namespace {

// 1 when `line`'s command ends the search, as the command table's row for
// it says (commandInSearch); with `bareMoves` set a bare coordinate move
// (e2e4) is the opponent's move.
int isStopCommand(const char* line, int analyzing, int bareMoves) {
  const protocolCommand* command = commandInSearch(line, bareMoves);
  if (!command) return 0;
  return command->inSearch == ENDS_SEARCH || (analyzing && command->inSearch == ENDS_IDLE_SEARCH);
}

// 1 while the queue ends inside a line, or inside one too long to keep
// that is being skipped: the rest of it is read before the lines are looked at.
int lineStillArriving(const inputText& queue) {
  return queue.discarding || (queue.length > 0 && queue.text[queue.length - 1] != '\n');
}

}  // namespace

int pollForInterrupt(inputText* pendingInput, int analyzing, inputReader read) {
  if (!pendingInput) return 0;
  if (pendingInput->ended) return 1;

  // Lines are examined from the one that was incomplete when the poll began,
  // so a stop command split across two reads still stops the search.
  const int firstNew = incompleteLineStart(pendingInput);
  if (read(pendingInput, 0) <= 0) return pendingInput->ended;
  while (!pendingInput->ended && lineStillArriving(*pendingInput)) read(pendingInput, 1);
  if (pendingInput->ended) return 1;
  for (int start = firstNew; start < pendingInput->length;) {
    const char* line = pendingInput->text + start;
    const char* end = std::strchr(line, '\n');
    if (!end) break;
    if (isStopCommand(line, analyzing, pendingInput->bareMovesStop)) return 1;
    start = static_cast<int>(end - pendingInput->text) + 1;
  }
  return 0;
}

}  // namespace engine
