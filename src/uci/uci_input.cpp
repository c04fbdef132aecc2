// Lines that arrive during a UCI search, read without blocking the search.
#include "uci/uci_input.h"

#include "platform/platform.h"
#include "session/input_queue.h"
#include "uci/uci.h"
#include "uci/uci_search.h"

namespace engine {

namespace {

// What a line read while a search runs (or while bestmove waits) does.
enum lineEffect {
  KEEP_SEARCHING,        // the line is done with
  END_SEARCH,            // the line is done with, and the search ends
  END_SEARCH_KEEP_LINE,  // the search ends; the loop handles the line afterwards
  HOLD_LINE,             // the search goes on; the line and those behind it wait for its end
};

lineEffect lineDuringSearch(uciSearch* search, const char* line, std::int64_t* deadline) {
  const char* arguments = nullptr;
  const uciCommand* command = findUciCommand(line, &arguments);
  if (!command) {
    reportUnknownCommand(line);
    return KEEP_SEARCHING;
  }
  switch (command->inSearch) {
    case IN_SEARCH_RUNS: command->handler(search->session, arguments); return KEEP_SEARCHING;
    case IN_SEARCH_STOPS: return END_SEARCH;
    case IN_SEARCH_PONDERHIT:
      if (!search->pondering) return KEEP_SEARCHING;
      search->pondering = 0;
      // The search goes on as the engine's own, on the budget of its "go".
      if (!deadline) return search->infinite ? KEEP_SEARCHING : END_SEARCH;
      if (search->ponderBudget != NO_TIME_LIMIT) *deadline = getTime() + search->ponderBudget;
      return KEEP_SEARCHING;
    case IN_SEARCH_QUITS: search->quit = 1; return END_SEARCH_KEEP_LINE;
    case IN_SEARCH_WAITS: break;
  }
  // A command that needs the search over (a new position, another go). A
  // search that ends by itself finishes first, as a client that sends its
  // commands ahead expects; one that would wait for "stop" ends now rather
  // than never.
  return search->infinite || search->pondering ? END_SEARCH_KEEP_LINE : HOLD_LINE;
}

// Reads what has arrived without waiting, a bounded amount per call.
void readArrived(uciSession* s) {
  for (int reads = 0; reads < 64 && s->readMore(s->input, 0) > 0; ++reads) {}
}

}  // namespace

int takeQueuedLines(uciSearch* search, std::int64_t* deadline) {
  inputText* input = search->session->input;
  for (;;) {
    int length = firstLineLength(input);
    if (length == 0) {
      if (!input->ended) return 0;
      if (input->length == 0) {
        // The end of input: a search that ends by itself finishes, for
        // scripts that pipe their commands in; one that would wait ends now.
        search->quit = 1;
        return search->infinite || search->pondering;
      }
      const char lineEnd = '\n';
      appendInput(input, &lineEnd, 1);
      length = firstLineLength(input);
    }
    // The line is read in place: its line end becomes the end of the text
    // for a moment.
    input->text[length - 1] = '\0';
    const lineEffect effect = lineDuringSearch(search, input->text, deadline);
    input->text[length - 1] = '\n';
    if (effect == HOLD_LINE) return 0;
    if (effect != END_SEARCH_KEEP_LINE) removeInput(input, length);
    if (effect != KEEP_SEARCHING) {
      search->endedByLine = 1;
      return 1;
    }
  }
}

int uciStopRequested(void* frontEnd, std::int64_t* deadline) {
  auto* search = static_cast<uciSearch*>(frontEnd);
  readArrived(search->session);
  return takeQueuedLines(search, deadline);
}

}  // namespace engine
