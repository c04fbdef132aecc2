// The engine protocol: the command loop, its command table and the
// time-control rules that turn the interface's clocks into MAXTIME.
#pragma once

#include "frontend/protocol_state.h"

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

// A command of the loop: the characters its line begins with, and its action.
struct protocolCommand {
  const char* name;    // the command word; "bare move" and "unknown" for the two that take any line
  const char* prefix;  // compared over its own length: anything may follow
  int protocols;       // OLD_PROTOCOL, NEW_PROTOCOL or both
  int (*handle)(protocolState* s, const char* line);  // returns 0 to end the program
};

// The command that takes `line` (line end included) in the state's protocol.
const protocolCommand& findCommand(const protocolState& s, const char* line);

// Handles the line in s->commandLine. Returns 0 after "quit", else 1.
int handleCommand(protocolState* s);

// The decimal digits of the whole line joined into one number, saturating
// at 2147483647; 0 without digits.
int lineNumber(const char* line);

// Milliseconds of a time value: digits joined as seconds, "m:ss" as minutes
// and seconds, "1.5" as seconds with a fraction. `unit` is the milliseconds
// of one whole number (60000 for the minutes of "level", 1000 for seconds).
long long timeValue(const char* word, long long unit);

// Milliseconds kept on the engine's clock: no search may use them.
inline constexpr long long CLOCK_RESERVE = 200;

// The budget of the engine's next search: MAXTIME, but never more than the
// engine's clock holds less CLOCK_RESERVE once a "time" has told the clock,
// whoever the opponent is.
int searchBudget(const protocolState& s);

// The time-control commands. "time" sets the engine's clock and plans
// MAXTIME from it whoever the opponent is: by the period's time per move
// under a control by moves, else from about a fortieth of the time left
// plus the increment. After "st" (off a server) it only sets the clock,
// which then caps the search (searchBudget).
void levelCommand(protocolState* s, const char* line);
void stCommand(protocolState* s, const char* line);
void timeCommand(protocolState* s, const char* line);

}  // namespace engine
