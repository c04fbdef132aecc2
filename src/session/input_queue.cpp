// The pending-input text, bounded and safe against any bytes.
#include "session/input_queue.h"

#include <cstring>

#include "platform/platform.h"

namespace engine {

void clearInput(inputText* queue) {
  queue->length = 0;
  queue->discarding = 0;
  queue->ended = 0;
  queue->bareMovesStop = 0;
  queue->text[0] = '\0';
}

int incompleteLineStart(const inputText* queue) {
  // With "go", a line end and "st" the length is 5, and the walk back stops at 3, just after the
  // line end.
  int start = queue->length;
  while (start > 0 && queue->text[start - 1] != '\n') --start;
  return start;
}

void appendInput(inputText* queue, const char* bytes, int count) {
  for (int i = 0; i < count; ++i) {
    char c = bytes[i];
    if (queue->discarding) {
      if (c == '\n') queue->discarding = 0;
      continue;
    }
    if (c == '\0') c = ' ';
    // The '\r' is dropped when its '\n' comes, not on its own arrival, so the pair may be split
    // between two reads. This also frees a byte before the test for room.
    if (c == '\n' && queue->length > 0 && queue->text[queue->length - 1] == '\r') --queue->length;
    if (queue->length == PENDING_CAPACITY) {
      // No room: the line being received is dropped, through its line end.
      queue->length = incompleteLineStart(queue);
      // If the byte that found no room is the line end, the dropped line is already over and
      // nothing is left to skip. Complete lines before it stay queued.
      queue->discarding = c != '\n';
      continue;
    }
    queue->text[queue->length++] = c;
  }
  // The array is one byte longer than PENDING_CAPACITY, so the NUL fits even when the queue is
  // full.
  queue->text[queue->length] = '\0';
}

int firstLineLength(const inputText* queue) {
  const void* end = std::memchr(queue->text, '\n', static_cast<size_t>(queue->length));
  return end ? static_cast<int>(static_cast<const char*>(end) - queue->text) + 1 : 0;
}

void removeInput(inputText* queue, int count) {
  if (count > queue->length) count = queue->length;
  // The two ranges overlap when more is kept than removed, which memcpy would not allow.
  std::memmove(queue->text, queue->text + count, static_cast<size_t>(queue->length - count));
  queue->length -= count;
  queue->text[queue->length] = '\0';
}

int readIntoQueue(inputText* queue) {
  if (queue->ended) return 0;
  char bytes[100];
  const int got = readInput(bytes, sizeof bytes);
  if (got <= 0) {
    queue->ended = 1;
    return got;
  }
  appendInput(queue, bytes, got);
  return got;
}

int readStandardInput(inputText* queue, int wait) {
  if (queue->ended) return 0;
  if (!wait && !checkInput()) return 0;
  return readIntoQueue(queue);
}

int readLine(inputText* queue, char* line, int capacity) {
  int length = firstLineLength(queue);
  // Each turn adds at most 100 bytes, so a long line takes several. The ended mark stops the loop
  // when no line end can come any more.
  while (length == 0 && !queue->ended) {
    readIntoQueue(queue);
    length = firstLineLength(queue);
  }
  if (length == 0) {
    if (queue->length == 0) return 0;
    length = queue->length;  // the final line, without a line end
  }
  int copied = 0;
  // One byte is kept for the NUL, so capacity must be at least 1; with 10, nine characters are
  // copied.
  for (; copied < length && copied < capacity - 1; ++copied) {
    const char c = queue->text[copied];
    if (c == '\n') break;
    line[copied] = c;
  }
  line[copied] = '\0';
  // The whole line goes, including what did not fit, so that its tail is not taken for the next
  // command.
  removeInput(queue, length);
  return 1;
}

}  // namespace engine
