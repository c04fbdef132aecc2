// Input read but not yet handled: complete lines, each ended by '\n',
// possibly followed by the start of a line still arriving. The command
// loop and the search's poll both append here, so lines keep their order.
#pragma once

namespace engine {

inline constexpr int PENDING_CAPACITY = 1 << 20;

struct inputText {
  int length;                       // bytes in text, excluding the terminating NUL
  int discarding;                   // 1 while the rest of an over-long line is skipped
  int ended;                        // end of input or a read error was met: never read again
  int bareMovesStop;                // 1 under the old protocol: a bare move line stops a search too
  char text[PENDING_CAPACITY + 1];  // NUL-terminated
};

// Empties the queue (the end-of-input mark included).
void clearInput(inputText* queue);

// Appends raw bytes: a NUL byte reads as a space, '\r' before '\n' is
// dropped, and a line that does not fit is dropped through its line end.
void appendInput(inputText* queue, const char* bytes, int count);

// Length of the first line through its '\n', or 0 when no line is complete.
int firstLineLength(const inputText* queue);

// Removes the first `count` bytes.
void removeInput(inputText* queue, int count);

// Offset where the line still arriving begins (the length when none is).
int incompleteLineStart(const inputText* queue);

// Copies the first complete line (or, once input has ended, the final
// partial line) into `line` without its line end, truncated to fit, and
// removes it from the queue. Reads standard input as needed. Returns 0 when
// the input has ended and nothing is left.
int readLine(inputText* queue, char* line, int capacity);

// Reads standard input once into the queue. Returns the bytes read; 0 or
// less marks the queue as ended.
int readIntoQueue(inputText* queue);

// Where a front end's input comes from. Appends to the queue what has
// arrived: with `wait` 1 it waits for input, with `wait` 0 it returns 0 at
// once when nothing has arrived. Returns the bytes appended; 0 or less when
// none were, and at the end of input (or on a read error) it marks the
// queue ended. Tests lend their own, so that no search or command loop of
// theirs reads the process's standard input.
using inputReader = int (*)(inputText* queue, int wait);

// The process's standard input as an inputReader: one read at most.
int readStandardInput(inputText* queue, int wait);

}  // namespace engine
