// The engine protocol: the command loop, its command table and the
// time-control rules that turn the interface's clocks into MAXTIME.
#pragma once

#include "frontend/protocol_state.h"

namespace engine {

// A fresh state: the initial position, the engine on Black, nothing pending.
void resetProtocol(protocolState* s);

// Runs the loop on input already queued in s->pendingInput (the line that
// chose the protocol first) and whatever standard input brings. Returns the
// exit status: 0 after "quit" or at the end of input.
int runProtocol(protocolState* s);

// Handles one line in s->commandLine. Returns 0 after "quit", else 1.
int handleCommand(protocolState* s);

// The decimal digits of the whole line joined into one number, saturating
// at 2147483647; 0 without digits.
int lineNumber(const char* line);

// Milliseconds of a time value: digits joined as seconds, "m:ss" as minutes
// and seconds, "1.5" as seconds with a fraction. `unit` is the milliseconds
// of one whole number (60000 for the minutes of "level", 1000 for seconds).
long long timeValue(const char* word, long long unit);

// The time-control commands.
void levelCommand(protocolState* s, const char* line);
void stCommand(const char* line);
void timeCommand(protocolState* s, const char* line);

}  // namespace engine
