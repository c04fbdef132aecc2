// The pending-input text, bounded and safe against any bytes.
#include "frontend/input_queue.h"

#include <cstring>

#include "frontend/platform.h"

namespace engine {

// Gathers raw input in a bounded, zero-terminated text from which callers take whole lines.
// readIntoQueue fetches a chunk and appendInput cleans and stores it; firstLineLength then tells
// whether a line is complete, and removeInput drops it once used. A line that does not fit is
// discarded through its newline, even across several reads.
void clearInput(inputText* queue) {
  queue->length = 0;
  queue->discarding = 0;
  queue->ended = 0;
  queue->text[0] = '\0';
}

int incompleteLineStart(const inputText* queue) {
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
    // A zero byte would end the text early for string functions, so it becomes a space.
    if (c == '\0') c = ' ';
    // "\r\n" is stored as "\n", even when the two bytes arrive in separate reads.
    if (c == '\n' && queue->length > 0 && queue->text[queue->length - 1] == '\r') --queue->length;
    if (queue->length == PENDING_CAPACITY) {
      // No room: the line being received is dropped, through its line end.
      queue->length = incompleteLineStart(queue);
      // If the byte that found no room is the newline itself, the dropped line is already over and
      // the next byte starts a new one.
      queue->discarding = c != '\n';
      continue;
    }
    queue->text[queue->length++] = c;
  }
  queue->text[queue->length] = '\0';
}

int firstLineLength(const inputText* queue) {
  const void* end = std::memchr(queue->text, '\n', static_cast<size_t>(queue->length));
  // The length includes the newline; 0 means no complete line yet.
  return end ? static_cast<int>(static_cast<const char*>(end) - queue->text) + 1 : 0;
}

void removeInput(inputText* queue, int count) {
  if (count > queue->length) count = queue->length;
  std::memmove(queue->text, queue->text + count, static_cast<size_t>(queue->length - count));
  queue->length -= count;
  queue->text[queue->length] = '\0';
}

int readIntoQueue(inputText* queue) {
  // Once a read returns 0 or less, the queue stays ended and no further read is tried until
  // clearInput.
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

}  // namespace engine
