// The thinking output of the console game and the xboard protocol, and the
// hooks through which those two front ends lend themselves to the search.
#pragma once

#include "frontend/input_queue.h"
#include "search/search_hooks.h"

namespace engine {

struct inputText;

// What an xboard thinking line adds the moves of a mate to.
inline constexpr int XBOARD_MATE_SCORE = 100000;

// The score of an xboard thinking line for a search value: a mate in N
// moves is 100000 + N and being mated in N moves -100000 - N; any other
// value in hundredths of a pawn, as the console prints it. A mate the table
// kept without its distance (HASHMATEVAL) reads as the 90000 it stands for,
// in exact lines and bounds alike, so that no line claims a distance nobody
// has seen.
int xboardScore(int value);

// How an xboard search shows its iterations.
enum xboardThinking {
  THINKING_HIDDEN,  // nothing: a game without "post", or after "nopost"
  THINKING_OLD,     // the old protocol's lines and closing summary (no "protover")
  THINKING_CECP,    // "ply score time nodes pv", bounds marked, no summary (after "protover")
};

// The first two moves of the last line an xboard search reported: the move
// it would play and the reply it expects, for "hint".
struct reportedLine {
  move moves[2];
  int count;  // 0 before any line
};

// The input the xboard loop lends a search: its queue, whether the search
// runs without a time limit (pondering or analysing), in which "easy" ends
// it too, and where what arrives meanwhile is read from; how it shows its
// iterations, and where it keeps the last line (may be null).
struct xboardInput {
  inputText* pendingInput;
  int analyzing;
  inputReader readMore;
  xboardThinking thinking = THINKING_OLD;
  reportedLine* reported = nullptr;
};

// Hooks that print the thinking lines and, given `input`, end the search
// on a command that arrives meanwhile and score mates as xboardScore does;
// without it the search never looks at the input (the console game).
//
// The console's lines, and the old protocol's: after an iteration "depth
// value/10 time/10 nodes - line", "(r) " in place of "- " when it will be
// searched again (the value in hundredths of a pawn, the time in
// hundredths of a second); once the iterations end, "depth time/10 nodes ".
// After "protover": "depth score time/10 nodes line", the line's last move
// followed by "?" when the value fell below the window and "!" when above
// it, and no summary. A search diagnostic is printed as it stands.
searchHooks thinkingHooks(xboardInput* input);

}  // namespace engine
