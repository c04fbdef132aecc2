// The xboard protocol's thinking output, and the hooks through which the
// xboard loop lends itself to the search.
#pragma once

#include "search/search_hooks.h"
#include "session/input_queue.h"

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

// Hooks that print the thinking lines as `input` asks, end the search on a
// command that arrives meanwhile and score mates as xboardScore does.
//
// The old protocol's lines are the console's (session/thinking_text.h) with
// scores by xboardScore, and its summary once the iterations end. After
// "protover": "depth score time/10 nodes line", the line's last move
// followed by "?" when the value fell below the window and "!" when above
// it, and no summary. A search notice is printed as noticeLine words it.
searchHooks xboardThinkingHooks(xboardInput* input);

}  // namespace engine
