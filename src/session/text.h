// The front ends' text: words between blanks, numbers read by their named
// rules, and the coordinate text of a move. Each protocol names the blanks
// and the number rule it reads by, so one scanner serves them all without
// changing what any of them accepts.
#pragma once

#include <string>

#include "search/search_hooks.h"
#include "state/records.h"

namespace engine {

// ---- Words: runs of bytes that are not blanks.

// UCI separates its words by any of these.
inline constexpr const char* UCI_BLANKS = " \t\r\v\f";
// xboard separates its arguments by spaces only; the line end closes the last.
inline constexpr const char* XBOARD_BLANKS = " \n";
// The command word that xboard's error reply repeats ends at these.
inline constexpr const char* COMMAND_WORD_BLANKS = " \t\n";
// The fields of a FEN.
inline constexpr const char* FEN_BLANKS = " \t\n\r";
// A square typed at the console may follow spaces and tabs.
inline constexpr const char* TYPED_BLANKS = " \t";

// The first byte at or after `text` that is not one of `blanks`.
const char* skipBlanks(const char* text, const char* blanks);

// Bytes of the word at `text`, up to a blank or the end.
int wordLength(const char* text, const char* blanks);

// 1 when the word at `text` is exactly `word`.
int wordIs(const char* text, const char* word, const char* blanks);

// The word after any blanks at *cursor; *cursor moves just past it. Empty
// at the end of the text.
std::string nextWord(const char** cursor, const char* blanks);

// The word after `n` words and their blanks (n = 0: the word at `text`,
// with no blanks skipped before it), copied into `word` and cut to
// `capacity` - 1 bytes.
void nthWord(const char* text, int n, const char* blanks, char* word, int capacity);

// 1 when `a` and `b` are equal but for the case of ASCII letters.
int equalsIgnoringCase(const std::string& a, const char* b);

// Text from a client made safe to repeat on one line: printable ASCII only
// (others read '?'), cut after 80 bytes with "...".
std::string echo(const std::string& text);

// ---- Numbers, each reader with its own rule.

// xboard's rule: every decimal digit of the text joined into one number,
// whatever stands between them, saturating at 2147483647; 0 without digits.
int lineNumber(const char* text);

// xboard's time values in milliseconds: digits as whole units of `unit`
// milliseconds (60000 for the minutes of "level", 1000 for seconds), "m:ss"
// as minutes and seconds, "1.5" as units with a fraction.
long long timeValue(const char* word, long long unit);

// UCI's rule: the whole word one signed decimal number (leading blanks and a
// sign allowed, nothing after it). Returns 1 and writes *value, or 0.
int readDecimal(const char* word, long long* value);

// The decimal digits at the start of `text` as one number, saturating at
// 2147483647, in *value (0 without digits). Returns how many digits there are.
int leadingDigits(const char* text, long long* value);

// A search or perft depth: readDecimal's rule, from 1 to 64. Returns 1 and
// writes *depth, or returns 0 and leaves it alone.
int parseDepth(const char* text, int* depth);

// A count read from a client as an int: negative ones as 0, larger ones
// than an int holds as INT_MAX.
int clampToInt(long long value);

// ---- The search's diagnostics.

// The words of a search notice ("Illegal Move found in Hash!  Ply: 3"), as
// interfaces have always been shown them.
std::string noticeText(const searchNotice& notice);

// ---- Boards.

// Prints the board, rank 8 first, with the file letters underneath.
void printBoard(const char* board);

// ---- Moves.

// Room for any move text writeMove writes, its NUL included.
inline constexpr int MOVE_TEXT_SIZE = 96;

inline constexpr int WITHOUT_PROMOTION = 0;
inline constexpr int WITH_PROMOTION = 1;

// Writes the coordinate text of a move ("e2e4") at `out` (MOVE_TEXT_SIZE
// bytes) and returns its length. With WITH_PROMOTION a promotion carries
// its piece in lower case, a queen when none is named ("e7e8q"). A file
// off the board is written as a blank after the words "Error: cannot print
// invalid move", which the xboard error line has always shown.
int writeMove(char* out, const move& record, int promotion);

// The same as a string.
std::string moveText(const move& record, int promotion);

}  // namespace engine
