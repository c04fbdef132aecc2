// Words, numbers and move text for every front end.
#include "session/text.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/driver.h"
#include "session/castling_text.h"
#include "state/make_move.h"

namespace engine {

namespace {

// strchr also finds the NUL that ends `blanks`, so without the first test the end of the text
// would count as a blank and skipBlanks would run past it.
int isBlankOf(char c, const char* blanks) { return c != '\0' && std::strchr(blanks, c) != nullptr; }

}  // namespace

const char* skipBlanks(const char* text, const char* blanks) {
  while (isBlankOf(*text, blanks)) ++text;
  return text;
}

int wordLength(const char* text, const char* blanks) {
  int length = 0;
  while (text[length] && !isBlankOf(text[length], blanks)) ++length;
  return length;
}

int wordIs(const char* text, const char* word, const char* blanks) {
  const int length = wordLength(text, blanks);
  // The lengths are compared first because strncmp over `length` bytes alone would take "go" for
  // "gone".
  return length == static_cast<int>(std::strlen(word)) && std::strncmp(text, word, static_cast<size_t>(length)) == 0;
}

std::string nextWord(const char** cursor, const char* blanks) {
  const char* p = skipBlanks(*cursor, blanks);
  const int length = wordLength(p, blanks);
  *cursor = p + length;
  // At the end of the text the length is 0 and the cursor rests on the NUL, so further calls keep
  // returning an empty word.
  return std::string(p, static_cast<size_t>(length));
}

void nthWord(const char* text, int n, const char* blanks, char* word, int capacity) {
  const char* p = text;
  // Stops at the NUL when there are fewer than `n` words, which leaves `word` empty. Leading
  // blanks use up one step, since the word before them has length 0.
  for (int i = 0; i < n && *p; ++i) p = skipBlanks(p + wordLength(p, blanks), blanks);
  int length = wordLength(p, blanks);
  // `capacity` must be at least 1, to leave room for the NUL.
  if (length > capacity - 1) length = capacity - 1;
  std::memcpy(word, p, static_cast<size_t>(length));
  word[length] = '\0';
}

int equalsIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return 0;
  }
  return 1;
}

std::string echo(const std::string& text) {
  std::string safe;
  for (const char c : text) {
    // Tested before a byte is added, so a text of exactly 80 bytes stays whole and the dots can
    // bring the result to 83.
    if (safe.size() >= 80) {
      safe += "...";
      break;
    }
    safe += (c >= 32 && c < 127) ? c : '?';
  }
  return safe;
}

int lineNumber(const char* text) {
  long long number = 0;
  for (const char* p = text; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      number = number * 10 + (*p - '0');
      // Clamping at each digit keeps the next multiplication by ten well inside a long long,
      // however long the text is.
      if (number > INT_MAX) number = INT_MAX;
    }
  }
  return static_cast<int>(number);
}

long long timeValue(const char* word, long long unit) {
  const char* colon = std::strchr(word, ':');
  const char* dot = std::strchr(word, '.');
  if (colon) {
    // minutes:seconds, whatever the unit of a plain number.
    char minutes[32] = {0};
    // At most 31 bytes are copied, so the last zero of the array ends the string; strncpy adds
    // none when it cuts. "2:30" gives 120000 + 30000 = 150000.
    std::strncpy(minutes, word, static_cast<size_t>(colon - word) < 31 ? static_cast<size_t>(colon - word) : 31);
    return static_cast<long long>(lineNumber(minutes)) * 60000 + static_cast<long long>(lineNumber(colon + 1)) * 1000;
  }
  if (dot) {
    char whole[32] = {0};
    std::strncpy(whole, word, static_cast<size_t>(dot - word) < 31 ? static_cast<size_t>(dot - word) : 31);
    long long value = static_cast<long long>(lineNumber(whole)) * unit;
    long long scale = unit;
    // Each digit is worth a tenth of the one before: "1.5" with unit 60000 gives 60000 + 5 * 6000
    // = 90000. With unit 1000 the digits after the third are ignored, as `scale` has reached 1.
    for (const char* p = dot + 1; *p >= '0' && *p <= '9' && scale >= 10; ++p) {
      scale /= 10;
      value += (*p - '0') * scale;
    }
    return value;
  }
  return static_cast<long long>(lineNumber(word)) * unit;
}

int readDecimal(const char* word, long long* value) {
  // strtoll would read an empty word as 0 with `end` on the NUL, which the test below would
  // accept.
  if (*word == '\0') return 0;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an older error would otherwise refuse a
  // good number.
  errno = 0;
  const long long number = std::strtoll(word, &end, 10);
  if (*end != '\0' || errno != 0) return 0;
  *value = number;
  return 1;
}

int leadingDigits(const char* text, long long* value) {
  long long number = 0;
  int digits = 0;
  for (; text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    number = number * 10 + (text[digits] - '0');
    if (number > INT_MAX) number = INT_MAX;
  }
  *value = number;
  // Digits are still counted after the value saturates, and a count of 0 tells a missing number
  // from a written "0".
  return digits;
}

int parseDepth(const char* text, int* depth) {
  long long value = 0;
  // The range is checked on the long long, so the narrowing below cannot change the value.
  if (!readDecimal(text, &value) || value < 1 || value > MAX_ITERATION_DEPTH) return 0;
  *depth = static_cast<int>(value);
  return 1;
}

int writeMove(char* out, const move& record, int promotion) {
  constexpr const char* OFF_THE_BOARD = "Error: cannot print invalid move";
  if (const int castling = writeCastling(out, record)) return castling;
  int length = 0;
  char fromLetter = static_cast<char>('a' + record.fromFile);
  char toLetter = static_cast<char>('a' + record.toFile);
  if (record.fromFile < 0 || record.fromFile > 7) {
    // Both files may be bad: twice 32 bytes of words, four for the squares with one-digit ranks, a
    // promotion letter and the NUL make 70, within MOVE_TEXT_SIZE.
    length += std::snprintf(out + length, static_cast<size_t>(MOVE_TEXT_SIZE - length), "%s", OFF_THE_BOARD);
    fromLetter = ' ';
  }
  if (record.toFile < 0 || record.toFile > 7) {
    length += std::snprintf(out + length, static_cast<size_t>(MOVE_TEXT_SIZE - length), "%s", OFF_THE_BOARD);
    toLetter = ' ';
  }
  length += std::snprintf(out + length, static_cast<size_t>(MOVE_TEXT_SIZE - length), "%c%d%c%d", fromLetter,
                          record.fromRank + 1, toLetter, record.toRank + 1);
  if (promotion == WITH_PROMOTION && promotes(record.piece, record.toRank)) {
    const char piece = record.promotion == 'X' ? 'q' : record.promotion;
    out[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    out[length] = '\0';
  }
  return length;
}

std::string moveText(const move& record, int promotion) {
  char text[MOVE_TEXT_SIZE];
  writeMove(text, record, promotion);
  return text;
}

void printBoard(const char* board) {
  for (int rank = 7; rank >= 0; --rank) {
    std::printf("\n%i ", rank + 1);
    // Squares are stored file by file, so a printed row steps through the board by 8: e4 is 4 * 8
    // + 3 = 35.
    for (int file = 0; file < 8; ++file) std::printf(" %c", board[file * 8 + rank]);
  }
  std::printf("\n\n   A B C D E F G H\n");
}

int clampToInt(long long value) {
  if (value < 0) return 0;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::string noticeText(const searchNotice& notice) {
  if (notice.kind == NOTICE_MATE_DETECTION) return "Check minimax mate detection";
  // Any kind but NOTICE_MATE_DETECTION ends up here, so a new kind needs its own test above.
  return "Illegal Move found in Hash!  Ply: " + std::to_string(notice.ply);
}

}  // namespace engine
