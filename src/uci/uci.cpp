// The UCI loop. Commands are whole words: a line reaches the first word that
// is a command, after any unknown words before it, and one table maps each
// word to its handler and says what its line does during a search.
// Searches run in the loop's thread; the search asks the input about once a
// millisecond whether to stop (uci/uci_input.h).
#include "uci/uci.h"

#include "session/engine.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "search/search_hooks.h"
#include "session/castling_text.h"
#include "session/text.h"
#include "session/version.h"
#include "session/wdl.h"
#include "state/make_move.h"
#include "uci/uci_go.h"
#include "uci/uci_report.h"

namespace engine {

namespace {

constexpr const char* ENGINE_AUTHOR = "the Vadav-Talvo developers";

// ---- Command handlers: each takes the words after its command word and
// returns 0 only for "quit".

int identify(uciSession* s, const char*) {
  std::printf("id name %s\n", VADAV_TALVO_NAME);
  std::printf("id author %s\n", ENGINE_AUTHOR);
  printUciOptions(s->engine->defaults());
  std::printf("uciok\n");
  return 1;
}

int ignore(uciSession*, const char*) { return 1; }

int ready(uciSession*, const char*) {
  std::printf("readyok\n");
  return 1;
}

int quit(uciSession*, const char*) { return 0; }

// setoption name <Name> [value <V>]: the name may hold spaces and is read
// without regard to case.
int setOption(uciSession* s, const char* arguments) {
  const char* cursor = arguments;
  std::string word = nextWord(&cursor, UCI_BLANKS);
  if (word != "name") {
    infoString("setoption needs a name");
    return 1;
  }
  std::string name, value;
  int inValue = 0;
  for (word = nextWord(&cursor, UCI_BLANKS); !word.empty(); word = nextWord(&cursor, UCI_BLANKS)) {
    if (!inValue && word == "value") {
      inValue = 1;
      continue;
    }
    std::string& part = inValue ? value : name;
    if (!part.empty()) part += ' ';
    part += word;
  }
  const optionRow* row = findOption(name);
  if (!row) {
    infoString("unknown option '" + echo(name) + "'");
    return 1;
  }
  std::string refusal;
  if (!setOptionText(s->engine, &s->options, *row, value, UCI_FACE, &refusal)) infoString(refusal);
  return 1;
}

int newUciGame(uciSession* s, const char*) {
  newGame(&s->game);
  s->refusedPosition.clear();
  return 1;
}

// position startpos|fen <FEN> [moves m1 m2 ...]: the whole game, set up in a
// copy and played move by move. A bad FEN or a move that cannot be played
// leaves no position: searching the one before, or the moves up to the bad
// one, would answer a question the client never asked.
int position(uciSession* s, const char* arguments) {
  auto refuse = [s](const std::string& why) {
    s->refusedPosition = why;
    infoString(why + ": no position to search until the next good one");
    return 1;
  };
  const char* cursor = arguments;
  std::string word = nextWord(&cursor, UCI_BLANKS);
  gameRecord game;
  if (word == "startpos") {
    newGame(&game);
    word = nextWord(&cursor, UCI_BLANKS);
  } else if (word == "fen") {
    std::string fen;
    for (word = nextWord(&cursor, UCI_BLANKS); !word.empty() && word != "moves"; word = nextWord(&cursor, UCI_BLANKS)) {
      if (!fen.empty()) fen += ' ';
      fen += word;
    }
    if (!setUpGame(&game, fen.c_str())) return refuse("bad FEN '" + echo(fen) + "'");
  } else {
    return refuse(word.empty() ? std::string("position needs startpos or fen")
                               : "position needs startpos or fen, not '" + echo(word) + "'");
  }
  if (word == "moves") {
    for (word = nextWord(&cursor, UCI_BLANKS); !word.empty(); word = nextWord(&cursor, UCI_BLANKS)) {
      move record;
      if (!readUciMove(&game, word, &record)) return refuse("illegal move '" + echo(word) + "'");
      playMove(&game, record);
    }
  } else if (!word.empty()) {
    infoString("position ignores '" + echo(word) + "' and what follows");
  }
  std::swap(s->game, game);
  s->refusedPosition.clear();
  return 1;
}

// In the order a client uses them. "stop" and "ponderhit" outside a search
// come after its bestmove and have nothing left to do. During a search
// "isready" is answered at once, and a command that needs the search over
// waits for its end.
// clang-format off
const uciCommand uciCommands[] = {
    {"uci", identify, IN_SEARCH_WAITS},
    {"debug", ignore, IN_SEARCH_RUNS},
    {"isready", ready, IN_SEARCH_RUNS},
    {"setoption", setOption, IN_SEARCH_WAITS},
    {"register", ignore, IN_SEARCH_RUNS},
    {"ucinewgame", newUciGame, IN_SEARCH_WAITS},
    {"position", position, IN_SEARCH_WAITS},
    {"go", goCommand, IN_SEARCH_WAITS},
    {"stop", ignore, IN_SEARCH_STOPS},
    {"ponderhit", ignore, IN_SEARCH_PONDERHIT},
    {"quit", quit, IN_SEARCH_QUITS},
};
// clang-format on

}  // namespace

int readUciMove(gameRecord* game, const std::string& text, move* record) {
  if (text.size() != 4 && text.size() != 5) return 0;
  std::string lowered = text;
  if (lowered.size() == 5) {
    lowered[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[4])));
    if (!std::strchr("qrbn", lowered[4])) return 0;
  }
  if (!readMove(game, lowered.c_str(), 0, record)) return 0;
  return lowered.size() == 4 || promotes(record->piece, record->toRank);
}

const uciCommand* findUciCommand(const char* line, const char** arguments) {
  for (const char* p = skipBlanks(line, UCI_BLANKS); *p; p = skipBlanks(p + wordLength(p, UCI_BLANKS), UCI_BLANKS)) {
    for (const uciCommand& command : uciCommands) {
      if (wordIs(p, command.word, UCI_BLANKS)) {
        *arguments = p + wordLength(p, UCI_BLANKS);
        return &command;
      }
    }
  }
  *arguments = nullptr;
  return nullptr;
}

void reportUnknownCommand(const char* line) {
  const char* p = skipBlanks(line, UCI_BLANKS);
  if (*p) infoString("unknown command '" + echo(std::string(p, static_cast<size_t>(wordLength(p, UCI_BLANKS)))) + "'");
}

int isUciLine(const char* line, int length) {
  int start = 0, end = length;
  auto isBlank = [](char c) { return c != '\0' && std::strchr(UCI_BLANKS, c) != nullptr; };
  while (start < end && isBlank(line[start])) ++start;
  while (end > start && (isBlank(line[end - 1]) || line[end - 1] == '\n')) --end;
  return end - start == 3 && std::strncmp(line + start, "uci", 3) == 0;
}

void resetUciSession(uciSession* s, chessEngine* engine, inputText* input) {
  s->engine = engine;
  newGame(&s->game);
  resetOptions(&s->options, engine->defaults());
  playChess960(0, CASTLE_AS_KING_STEP);
  s->input = input;
  s->readMore = readStandardInput;
  s->depthCap = INT_MAX;
  s->timeCap = NO_TIME_LIMIT;
  s->refusedPosition.clear();
}

int handleUciLine(uciSession* s, const char* line) {
  const char* arguments = nullptr;
  const uciCommand* command = findUciCommand(line, &arguments);
  if (!command) {
    reportUnknownCommand(line);
    return 1;
  }
  return command->handler(s, arguments);
}

int runUci(uciSession* s) {
  inputText* input = s->input;
  for (;;) {
    int length = firstLineLength(input);
    if (length == 0) {
      if (!input->ended) {
        s->readMore(input, 1);
        continue;
      }
      // The end of input: a last line without its line end still counts.
      if (input->length == 0) return 0;
      const char lineEnd = '\n';
      appendInput(input, &lineEnd, 1);
      length = firstLineLength(input);
    }
    const std::string line(input->text, static_cast<size_t>(length - 1));
    removeInput(input, length);
    if (!handleUciLine(s, line.c_str())) return 0;
  }
}

}  // namespace engine
