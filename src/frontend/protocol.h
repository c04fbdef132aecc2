// The engine protocol: the command loop, its command table and what its
// time-control commands tell the time manager.
#pragma once

#include "frontend/protocol_state.h"
#include "search/time_manager.h"

namespace engine {

// A fresh state: every field at its start value, the initial position,
// the engine on Black, a game in progress, nothing pending, input from
// standard input.
void resetProtocol(protocolState* s);

// Runs the loop on input already queued in s->pendingInput (the line that
// chose the protocol first, which is dropped) and whatever s->readMore
// brings. Returns the exit status: 0 after "quit" or at the end of input.
int runProtocol(protocolState* s);

// One cycle of the loop: the engine's move when it is its turn; without a
// queued line, the idle search (pondering or analysing) and a read; then the
// first queued line leaves the queue and is handled. Returns 0 when the loop
// ends: after "quit", or at the end of input with nothing left.
int protocolStep(protocolState* s);

// 1 when the engine is to search and play its move at the start of a cycle.
int engineToMove(const protocolState& s);

// 1 when a cycle without a queued line searches first: pondering on the
// opponent's time, or analysing.
int idleSearchDue(const protocolState& s);

// Which protocol a command belongs to: the old one (bare moves, before any
// "protover"), the newer one, or both.
inline constexpr int OLD_PROTOCOL = 1;
inline constexpr int NEW_PROTOCOL = 2;
inline constexpr int ANY_PROTOCOL = OLD_PROTOCOL | NEW_PROTOCOL;

// What a command's line does when it arrives during a search.
enum xboardInSearch {
  KEEPS_SEARCH,      // the search goes on; the line waits in the queue for its end
  ENDS_SEARCH,       // the search ends, and the loop handles the line
  ENDS_IDLE_SEARCH,  // only a search without a time limit (pondering or analysing) ends
};

// A command of the loop: the characters its line begins with, and its action.
struct protocolCommand {
  const char* name;    // the command word; "bare move" and "unknown" for the two that take any line
  const char* prefix;  // compared over its own length: anything may follow
  int protocols;       // OLD_PROTOCOL, NEW_PROTOCOL or both
  int (*handle)(protocolState* s, const char* line);  // returns 0 to end the program
  xboardInSearch inSearch;
};

// The command that takes `line` (line end included) in the state's protocol.
const protocolCommand& findCommand(const protocolState& s, const char* line);

// The command of a line that arrives during a search: the first whose own
// word begins it, in either protocol, or with `bareMoves` (the old
// protocol) the bare move when the line begins with a coordinate move
// ("e2e4"). Null for any other line.
const protocolCommand* commandInSearch(const char* line, int bareMoves);

// Handles the line in s->commandLine. Returns 0 after "quit", else 1.
int handleCommand(protocolState* s);

// What the time commands have said of the engine's next move, for the time
// manager: "st" gives a fixed move time (capped by the clock once a "time"
// told it), "level" a control by moves or with an increment, "time" the
// clock. Before any "time" a level's own time stands for the clock.
clockInputs xboardClock(const protocolState& s);

// The plan of the engine's next search: the time manager's plan from
// xboardClock, held to s.timeCap.
timePlan xboardTimePlan(const protocolState& s);

}  // namespace engine
