// Entry point: runs the command its arguments name, or prepares the tables,
// reads the first line and hands over to the UCI loop, the xboard loop or
// the console game.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/command_line.h"
#include "console/console.h"
#include "platform/platform.h"
#include "session/engine.h"
#include "uci/uci.h"
#include "xboard/protocol.h"

namespace {

// After a first line "xboard": 1 when the next line that is not blank is
// "uci", as GUIs that probe for the protocol send it. Waits for that line;
// the queue keeps everything.
int uciFollowsXboard(engine::inputText* input) {
  int start = engine::firstLineLength(input);
  for (;;) {
    const char* rest = input->text + start;
    const char* end = static_cast<const char*>(std::memchr(rest, '\n', static_cast<size_t>(input->length - start)));
    if (!end) {
      if (input->ended) return 0;
      engine::readIntoQueue(input);
      continue;
    }
    const int length = static_cast<int>(end - rest) + 1;
    if (std::strspn(rest, " \t\r") + 1 < static_cast<size_t>(length)) return engine::isUciLine(rest, length);
    start += length;
  }
}

int runUciMode(engine::chessEngine* chess, engine::inputText* input) {
  const auto uci = std::make_unique<engine::uciSession>();
  engine::resetUciSession(uci.get(), chess, input);
  return engine::runUci(uci.get());
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  int count = argc - 1;
  char** args = argv + 1;
  engine::optionDefaults defaults;
  if (const int status = engine::takeLevelArguments(&count, &args, &defaults)) return status;
  if (count > 0) return engine::runCommandLine(count, args, defaults);
  engine::chessEngine chess(static_cast<unsigned>(std::time(nullptr)), defaults);

  // The protocol state holds a large input buffer, and whichever mode runs
  // reads from it.
  const auto state = std::make_unique<engine::protocolState>();
  engine::resetProtocol(state.get(), &chess);
  engine::inputText& input = state->pendingInput;

  // A person at a terminal is greeted at once. Input from anything else is
  // an interface's until its first line says otherwise, however late that
  // line comes: no greeting may reach a protocol's stream.
  if (engine::inputIsTerminal() && !engine::checkInput()) std::printf("Hello, please enter your name: \n");
  while (engine::firstLineLength(&input) == 0 && !input.ended) engine::readIntoQueue(&input);

  // A first line "uci" starts the UCI mode, the first line itself being its
  // first command.
  const int firstLength = engine::firstLineLength(&input);
  if (engine::isUciLine(input.text, firstLength > 0 ? firstLength : input.length)) return runUciMode(&chess, &input);

  if (std::strncmp(input.text, "xboard", 6) == 0) {
    engine::ignoreInterrupts();
    if (uciFollowsXboard(&input)) {
      // Only blank lines stand between the two: the UCI loop skips them.
      engine::removeInput(&input, firstLength);
      return runUciMode(&chess, &input);
    }
    return engine::runProtocol(state.get());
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
  return engine::runConsoleGame(&chess, playerName, &input);
}
