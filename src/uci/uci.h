// The UCI mode: a command loop for match managers, bot bridges and GUIs that
// speak UCI. It keeps one game through the shared bookkeeping and reads its
// commands off one table; "go" and the search live in uci/uci_go.h.
#pragma once

#include <cstdint>
#include <string>

#include "session/game_record.h"
#include "session/input_queue.h"
#include "session/options.h"

namespace engine {

class chessEngine;

struct uciSession {
  chessEngine* engine;  // the table, the search and the options' start-up values
  gameRecord game;
  // The option table's values. "Ponder" is only kept: the client decides
  // when to ponder. "Move Overhead" is kept back on every move.
  engineOptions options;
  inputText* input;      // input read but not yet handled
  inputReader readMore;  // where input comes from: standard input, unless a test lends another
  int depthCap;          // no search goes deeper
  std::int64_t timeCap;  // milliseconds any search may take at most, or -1
  // Why the last "position" could not be set, or empty when it was: until
  // the next good one there is no position, and "go" answers "bestmove 0000"
  // rather than search a position the client never sent.
  std::string refusedPosition;
};

// What a command's line does when it arrives while a search runs, or while
// a finished infinite or ponder search waits for "stop" or "ponderhit".
enum uciInSearch {
  IN_SEARCH_RUNS,       // its handler runs at once and the search goes on
  IN_SEARCH_STOPS,      // the search ends
  IN_SEARCH_PONDERHIT,  // a ponder search goes on as the engine's own
  IN_SEARCH_QUITS,      // the search ends, then the line ends the loop
  IN_SEARCH_WAITS,      // the line waits for the search's end; a search that
                        // would wait for "stop" ends now instead
};

// A row of the command table.
struct uciCommand {
  const char* word;
  // Takes the words after the command word; returns 0 only for "quit".
  int (*handler)(uciSession* s, const char* arguments);
  uciInSearch inSearch;
};

// The command a line reaches: the first word that is a UCI command, after
// any unknown words before it. Returns that command's row, or null when the
// line holds none; *arguments then points just past the word.
const uciCommand* findUciCommand(const char* line, const char** arguments);

// Says "unknown command" about the first word of a line that reaches no
// command; says nothing about a blank line.
void reportUnknownCommand(const char* line);

// A move in a client's text: exactly four coordinates and an optional
// promotion letter (either case) that only a promotion may carry. 1 when
// it is legal in the game's position, with its record in *record.
int readUciMove(gameRecord* game, const std::string& text, move* record);

// The start: the initial position, the options at the engine's start-up
// values, reading from standard input into `input` (which may already hold
// lines).
void resetUciSession(uciSession* s, chessEngine* engine, inputText* input);

// Handles one line (without its line end). Returns 0 after "quit", else 1.
int handleUciLine(uciSession* s, const char* line);

// Runs the loop on what is queued and what s->readMore brings, until
// "quit" or the end of input. Returns the exit status, 0.
int runUci(uciSession* s);

// 1 when `line` (up to `length` bytes) is the word "uci", give or take
// spaces and a carriage return around it.
int isUciLine(const char* line, int length);

}  // namespace engine
