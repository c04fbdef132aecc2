// The UCI mode: a command loop for match managers, bot bridges and GUIs that
// speak UCI. It keeps one game through the shared bookkeeping, turns "go"
// into the search's limits and prints the search's reports as info lines.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/game_record.h"
#include "frontend/input_queue.h"

namespace engine {

// Option ranges. The table sizes follow the table's own limits.
inline constexpr int UCI_OVERHEAD_DEFAULT = 50;  // milliseconds
inline constexpr int UCI_OVERHEAD_MAX = 5000;
// Milliseconds kept back from every budget on top of the move overhead: the
// search ends a little after its deadline, and the clock runs until the move
// reaches the client.
inline constexpr std::int64_t UCI_CLOCK_RESERVE = 20;
// A "go" that sets no limit at all searches this long, as the xboard mode
// does before it is given a time control.
inline constexpr std::int64_t UCI_DEFAULT_MOVE_TIME = 5000;
// More root moves than any position has.
inline constexpr int UCI_MAX_SEARCH_MOVES = 256;

struct uciOptions {
  int ponder;        // "Ponder": only reported; the client decides when to ponder
  int moveOverhead;  // "Move Overhead", milliseconds kept back from every budget
};

// The limits one "go" line asks for. Absent values are -1 (times, nodes) or
// 0 (counts, flags).
struct goParameters {
  std::int64_t time[2];       // wtime, btime: milliseconds on the clock
  std::int64_t increment[2];  // winc, binc
  int movesToGo;
  std::int64_t moveTime;
  int depth;
  std::int64_t nodes;
  int mate;  // mate in this many moves: searched as a depth of 2 * mate - 1
  int infinite;
  int ponder;
  int searchMoveCount;                    // -1 when "searchmoves" did not restrict the root
  int searchMoves[UCI_MAX_SEARCH_MOVES];  // compactMoves of legal root moves
};

// Reads the words after "go". The moves after "searchmoves" are checked
// against the game's position (which is left as it was); what cannot be read goes to *complaints
// (one text per fault, for info strings).
goParameters parseGo(const char* words, gameRecord* game, std::string* complaints);

// Milliseconds the search for `side` ('W' or 'B') may take, or -1 for no
// limit. The clock gives about a fortieth of the time left plus the
// increment, or the time left spread over "movestogo" moves; "movetime"
// gives its own time less the overhead. Whenever the clock is known, the
// budget stays under the time left less the overhead and UCI_CLOCK_RESERVE.
// The "ponder" and "infinite" flags are not read: a ponder search takes this
// budget from "ponderhit" on.
std::int64_t uciTimeBudget(const goParameters& go, char side, int moveOverhead);

// A score in UCI words: "cp X" in centipawns, or "mate N" in moves, negative
// when the side to move is being mated.
std::string uciScore(int value);

// Coordinate text of a move, with a lower-case promotion letter ("e7e8q").
std::string uciMoveText(const move& record);

// The command a line reaches: the first word that is a UCI command, after
// any unknown words before it. Returns that command's word, or null when the
// line holds none; *arguments then points just past the word.
const char* findUciCommand(const char* line, const char** arguments);

struct uciSession {
  gameRecord game;
  uciOptions options;
  inputText* input;      // input read but not yet handled
  inputReader readMore;  // where input comes from: standard input, unless a test lends another
  int depthCap;          // no search goes deeper
  std::int64_t timeCap;  // milliseconds any search may take at most, or -1
};

// The start: the initial position, default options, reading from standard
// input into `input` (which may already hold lines).
void resetUciSession(uciSession* s, inputText* input);

// Handles one line (without its line end). Returns 0 after "quit", else 1.
int handleUciLine(uciSession* s, const char* line);

// Runs the loop on what is queued and what s->readMore brings, until
// "quit" or the end of input. Returns the exit status, 0.
int runUci(uciSession* s);

// 1 when `line` (up to `length` bytes) is the word "uci", give or take
// spaces and a carriage return around it.
int isUciLine(const char* line, int length);

}  // namespace engine
