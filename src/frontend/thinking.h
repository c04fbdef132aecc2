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
// moves is 100000 + N and being mated in N moves -100000 - N (a mate the
// table kept without its distance reads as the farthest, 50 moves); any
// other value in hundredths of a pawn, as the console prints it.
int xboardScore(int value);

// The input the xboard loop lends a search: its queue, whether the search
// runs without a time limit (pondering or analysing), in which "easy" ends
// it too, and where what arrives meanwhile is read from.
struct xboardInput {
  inputText* pendingInput;
  int analyzing;
  inputReader readMore;
};

// Hooks that print the thinking lines and, given `input`, end the search
// on a command that arrives meanwhile and score mates as xboardScore does;
// without it the search never looks at the input (the console game). After an iteration the line is "depth
// value/10 time/10 nodes - line", "(r) " in place of "- " when it will be
// searched again (the value in hundredths of a pawn, the time in
// hundredths of a second); once the iterations end, "depth time/10 nodes ";
// a search diagnostic is printed as it stands.
searchHooks thinkingHooks(xboardInput* input);

}  // namespace engine
