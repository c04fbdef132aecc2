// Entry point: prepares the tables, reads the first line and hands over to
// the protocol loop or the console game.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "frontend/console.h"
#include "frontend/platform.h"
#include "frontend/prepare.h"
#include "frontend/protocol.h"

namespace {

// The protocol state holds a large input buffer: it lives for the whole run.
engine::protocolState state;

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  engine::prepareEngine(static_cast<unsigned>(std::time(nullptr)));

  // An interface has its first command waiting already; a person is greeted.
  engine::resetProtocol(&state);
  engine::inputText& input = state.pendingInput;
  if (!engine::checkInput()) std::printf("Hello, please enter your name: \n");
  while (engine::firstLineLength(&input) == 0 && !input.ended) engine::readIntoQueue(&input);

  if (std::strncmp(input.text, "xboard", 6) == 0) {
    engine::ignoreInterrupts();
    return engine::runProtocol(&state);
  }

  // The player's name: the first line, cut at its line end, at most 99 characters.
  char playerName[100];
  int length = 0;
  while (length < 99 && input.text[length] && input.text[length] != '\n' && input.text[length] != '\r') {
    playerName[length] = input.text[length];
    ++length;
  }
  playerName[length] = '\0';
  const int firstLine = engine::firstLineLength(&input);
  engine::removeInput(&input, firstLine > 0 ? firstLine : input.length);
  return engine::runConsoleGame(playerName, &input);
}
