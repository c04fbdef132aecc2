// The engine protocol: the command loop, its command table and what its
// time-control commands tell the time manager.
#pragma once

#include "search/time_manager.h"
#include "xboard/protocol_state.h"

namespace engine {

// A fresh state for `engine`: every field at its start value, the initial
// position, the engine on Black, a game in progress, nothing pending, input
// from standard input.
void resetProtocol(protocolState* s, chessEngine* engine);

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
  int (*handle)(protocolState* s, const char* line);  // returns 0 to end the program
  xboardInSearch inSearch;
};

// The command that takes `line` (line end included): the first whose word
// begins it; else a move when the line looks like one and bare moves are in
// force (the interface has not accepted "usermove"); else "unknown", which
// answers "Error (unknown command): WORD".
const protocolCommand& findCommand(const protocolState& s, const char* line);

// The command of a line that arrives during a search: the first whose own
// word begins it, or with `bareMoves` (bare moves in force) the bare move
// when the line looks like one. Null for any other line.
const protocolCommand* commandInSearch(const char* line, int bareMoves);

// 1 when the line begins with a coordinate move ("e2e4", "e7e8q") that is a
// word of its own.
int looksLikeMove(const char* line);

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

// An interface that never sends "time" or "st" may still run a clock
// (gnome-chess runs its own and sends nothing; eboard and knights send only
// "level"): the engine then keeps its own on what "level" said, a minute
// for the game before any, counting its own thinking since "new". The time
// manager plans on UNTOLD_CLOCK_SHARE of the time that clock has given so
// far (the base of each period begun, the increments of the moves made),
// less that thinking, never less than UNTOLD_CLOCK_FLOOR ms; the rest covers
// the interface's own delays.
inline constexpr long long UNTOLD_CLOCK_BASE = 60000;
inline constexpr double UNTOLD_CLOCK_SHARE = 0.75;
inline constexpr long long UNTOLD_CLOCK_FLOOR = 20;

}  // namespace engine
