// The engine's options, one row each in one table. Every face of an option
// is read off its row: the UCI "option" lines and "setoption", xboard's
// "feature option=" lines and "option" command, and --help. A new option is
// a new row, a field of engineOptions when it keeps a value, and the code
// that reads that field.
#pragma once

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "search/levels.h"

namespace engine {

class chessEngine;
struct optionRow;

// The options' values as one front end keeps them. A front end reads an
// option by its field; only the table's rows write them.
struct engineOptions {
  int hashMegabytes;     // "Hash": the transposition table's size in MB, a power of two
  int ponder;            // "Ponder": 1 when the engine may think on the opponent's time
  int moveOverhead;      // "Move Overhead": milliseconds kept back on every move for the lag
  int threads;           // "Threads": threads each search runs on
  int lineCount;         // "MultiPV": root lines each search shows
  int skillLevel;        // "Skill Level": 0 (weakest) to FULL_STRENGTH
  int limitStrength;     // "UCI_LimitStrength": 1 when UCI_Elo sets the level
  int elo;               // "UCI_Elo": the strength asked for, on the levels' Elo scale
  int chess960;          // "UCI_Chess960": 1 for games whose back ranks are shuffled
  int showWdl;           // "UCI_ShowWDL": 1 to show win, draw and loss chances with the score
  int ownBook;           // "OwnBook": 1 to play from the opening book while it has the position
  int bookDepth;         // "Book Depth": the last move of the game, counted in plies, the book may play
  std::string bookFile;  // "Book File": the opening book's path; empty for none
};

// The strength the options ask for: UCI_Elo's when UCI_LimitStrength is
// on, else Skill Level's whole level.
levelStrength playingLevel(const engineOptions& o);

// Gives a search the strength the options ask for.
void setPlayingLevel(const engineOptions& o, searchLimits* limits);

// Room for the table's rows in the records kept by row.
inline constexpr int MAX_OPTION_ROWS = 32;

// The value each option starts at: its row's default unless the command
// line gave another, for every front end that resets its options and in
// every listing.
class optionDefaults {
 public:
  optionDefaults();  // every row's default

  int of(const optionRow& row) const;

  // Gives the option named `name` the start-up value `value`. Returns 0 with
  // the reason in *refusal when the option is unknown or keeps no value, or
  // the value is out of its range (then saying what the option takes).
  int set(const std::string& name, int value, std::string* refusal);

  // The same for an option that keeps a text (Book File).
  const std::string& textOf(const optionRow& row) const;
  int setText(const std::string& name, const std::string& text, std::string* refusal);

 private:
  std::array<int, MAX_OPTION_ROWS> value_;
  std::array<std::string, MAX_OPTION_ROWS> text_;
};

inline constexpr int MOVE_OVERHEAD_DEFAULT = 50;
inline constexpr int BOOK_DEPTH_DEFAULT = 20;
inline constexpr int BOOK_DEPTH_MAX = 200;
inline constexpr int MOVE_OVERHEAD_MAX = 5000;

enum optionKind {
  SPIN_OPTION,    // a whole number from low to high
  CHECK_OPTION,   // on or off: 1 or 0
  BUTTON_OPTION,  // an action without a value
  STRING_OPTION,  // a line of text, kept as given (a file's path)
};

struct optionRow {
  const char* name;  // as clients spell it: "Hash", "Move Overhead"
  optionKind kind;
  int defaultValue, low, high;  // a check runs from 0 to 1; a button has none
  const char* unit;             // a spin's unit in words ("MB", "ms"), or null
  int engineOptions::*value;    // the field that keeps the value; null for a button
  // What giving the option a value does to the engine beyond keeping it;
  // may be null. Returns 0 to refuse, with the reason in *why, and the old
  // value stays. It may change *value to the one it took.
  int (*apply)(chessEngine* engine, int* value, const char** why);
  const char* help;                            // a few words for --help
  std::string engineOptions::*text = nullptr;  // the field that keeps a string's value
  const char* textDefault = "";                // a string's default
};

// The rows, in the order every listing shows them.
std::span<const optionRow> optionTable();

// The row whose name is `name` but for the case of letters, or null.
const optionRow* findOption(const std::string& name);

// Every kept value at its start-up value. Applies nothing: the engine starts
// with its table at the default size.
void resetOptions(engineOptions* o, const optionDefaults& defaults);

// How a protocol writes an option's value: a check is "true" or "false" in
// UCI and "1" or "0" in xboard; a spin is a decimal in both; a string is the
// text as given.
enum optionFace { UCI_FACE, XBOARD_FACE };

// Gives `row` the value written in `text` (ignored for a button). Returns
// 1, or 0 with one line in *refusal saying why (a value out of range or
// unreadable, or one the option could not take); the old value then stays.
int setOptionText(chessEngine* engine, engineOptions* o, const optionRow& row, const std::string& text, optionFace face,
                  std::string* refusal);

// Gives `row` the number `value` without checking its range: the row's
// apply alone decides. Returns 1, or 0 with the reason in *why.
int applyOption(chessEngine* engine, engineOptions* o, const optionRow& row, int value, const char** why);

// "option name Hash type spin default 32 min 1 max 65536" and the like, a
// line per row, each with its start-up value as the default.
void printUciOptions(const optionDefaults& defaults);

// feature option="Hash -spin 32 1 65536" and the like, a line per row.
void printXboardOptions(const optionDefaults& defaults);

// A line per row for --help: the name, the kind, the range and start-up
// value, and what it does.
void printOptionHelp(std::FILE* out, const optionDefaults& defaults);

}  // namespace engine
