// The protocol loop. Commands are recognised by the characters at the start
// of the line, tested in table order on every line.
#include "frontend/protocol.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "frontend/protocol_game.h"
#include "frontend/platform.h"
#include "frontend/thinking.h"
#include "search/driver.h"
#include "state/position.h"

namespace engine {

namespace {

int startsWith(const char* line, const char* command) {
  return std::strncmp(line, command, std::strlen(command)) == 0;
}

int clampToInt(long long value) {
  if (value < 0) return 0;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The n-th space-separated word of the line (0-based), copied into `word`.
void nthWord(const char* line, int n, char* word, int capacity) {
  const char* p = line;
  for (int i = 0; i < n && *p; ++i) {
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
  }
  int length = 0;
  while (p[length] && p[length] != ' ' && p[length] != '\n' && length < capacity - 1) {
    word[length] = p[length];
    ++length;
  }
  word[length] = '\0';
}

// Waits, sleeping, until input arrives; tells the server every five
// minutes how long the engine has been idle.
void idleWait() {
  int sleeps = 0, minutes = 0;
  for (;;) {
    if (checkInput()) return;
    sleepMillis(100);
    if (checkInput()) return;
    if (++sleeps == 3001) {
      minutes += 5;
      std::printf("tellics xtell chesstalvo idle %d minutes\n", minutes);
      sleeps = 0;
    }
  }
}

void searchForSideToMove(protocolState* s) {
  int score = 0;
  s->pendingInput.bareMovesStop = !s->protoverSeen;
  gameRecord& game = s->game;
  xboardInput input{&s->pendingInput, 1};
  const searchHooks hooks = thinkingHooks(&input);
  buildTree(game.board, game.lastMove, s->maxDepth, game.sideToMove, &score, &game.positions, &hooks, 1);
}

}  // namespace

void resetProtocol(protocolState* s) {
  newGame(&s->game);
  clearInput(&s->pendingInput);
  s->commandLine[0] = '\0';
}

int lineNumber(const char* line) {
  long long number = 0;
  for (const char* p = line; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      number = number * 10 + (*p - '0');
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
    std::strncpy(minutes, word, static_cast<size_t>(colon - word) < 31 ? static_cast<size_t>(colon - word) : 31);
    return static_cast<long long>(lineNumber(minutes)) * 60000 + static_cast<long long>(lineNumber(colon + 1)) * 1000;
  }
  if (dot) {
    char whole[32] = {0};
    std::strncpy(whole, word, static_cast<size_t>(dot - word) < 31 ? static_cast<size_t>(dot - word) : 31);
    long long value = static_cast<long long>(lineNumber(whole)) * unit;
    long long scale = unit;
    for (const char* p = dot + 1; *p >= '0' && *p <= '9' && scale >= 10; ++p) {
      scale /= 10;
      value += (*p - '0') * scale;
    }
    return value;
  }
  return static_cast<long long>(lineNumber(word)) * unit;
}

void stCommand(const char* line) {
  const long long milliseconds = timeValue(line + 2, 1000);
  if (milliseconds != 0) MAXTIME = clampToInt(milliseconds);
}

void levelCommand(protocolState* s, const char* line) {
  char word[64];
  nthWord(line, 1, word, sizeof word);
  const int movesPerControl = lineNumber(word);
  if (startsWith(line, "level 0") || movesPerControl == 0) {
    // A game in base minutes with an increment: the increment is the budget.
    nthWord(line, 3, word, sizeof word);
    const long long increment = timeValue(word, 1000);
    s->increment = clampToInt(increment);
    if (increment != 0) MAXTIME = s->increment;
    return;
  }
  nthWord(line, 2, word, sizeof word);
  const long long base = timeValue(word, 60000);
  s->movesPerControl = movesPerControl;
  s->timePerMove = clampToInt(static_cast<long long>(static_cast<double>(base) / movesPerControl));
  MAXTIME = s->timePerMove;
}

void timeCommand(protocolState* s, const char* line) {
  const long long left = static_cast<long long>(lineNumber(line)) * 10;
  long long budget = MAXTIME;
  if (s->movesPerControl != NOT_SET) {
    if (!s->computerOpponent) return;
    if (left <= 1000) budget = 0;
    else if (left > MAXTIME) budget = s->timePerMove;
    else budget = left - 200;
  } else if (s->increment == 0 && left <= 10000) {
    budget = 0;
  } else if (left <= s->increment) {
    budget = left / 2;
  } else if (left <= s->increment + 100) {
    budget = s->increment - 1;
  } else {
    const long long t = left / 40 + s->increment;
    if (t <= 2) budget = 1;
    else if (t - 1 <= 10000) budget = t - 1;
    else budget = historyCount(s->game) <= 10 ? 10000 : t - 1;
  }
  // Never more than the clock holds.
  const long long cap = left - 200 > 0 ? left - 200 : 0;
  MAXTIME = clampToInt(budget < cap ? budget : cap);
}

int handleCommand(protocolState* s) {
  const char* line = s->commandLine;
  int recognised = line[0] == '\n' || line[0] == '\0';
  auto is = [&](const char* command) {
    if (!startsWith(line, command)) return 0;
    recognised = 1;
    return 1;
  };
  if (is("new")) {
    newGame(&s->game);
    s->engineSide = 'B';
    s->opponentSide = 'W';
    s->forceMode = 0;
    s->computerOpponent = 0;
    s->movesPerControl = NOT_SET;
    if (!s->icsMode) s->gameInProgress = 1;
  }
  if (is("rating") && s->icsMode) s->gameInProgress = 1;
  if (is("quit")) return 0;
  if (is("white")) {
    s->engineSide = 'W';
    s->opponentSide = 'B';
  }
  if (is("black")) {
    s->engineSide = 'B';
    s->opponentSide = 'W';
  }
  if (is("protover")) {
    std::printf("feature usermove=1 setboard=1 colors=0 time=1 draw=0 sigint=0 sigterm=0 reuse=1 ics=1 ping=1 "
                "analyze=1 myname=\"Vadav-Talvo 1.466\" name=1 variants=\"normal\" done=1\n");
    s->protoverSeen = 1;
  }
  if (is("accepted")) s->protoverSeen = 1;
  if (is("ics") && !startsWith(line, "ics -")) s->icsMode = 1;
  if (is("computer")) s->computerOpponent = 1;
  if (is("sd")) s->maxDepth = lineNumber(line);
  if (is("time") && (s->icsMode || s->computerOpponent)) timeCommand(s, line);
  if (is("st")) stCommand(line);
  if (is("level")) levelCommand(s, line);
  if (is("setboard")) setUp(s);
  if (is("force")) s->forceMode = 1;
  if (is("go")) {
    s->forceMode = 0;
    if (s->opponentSide == s->game.sideToMove) s->opponentSide = s->engineSide;
    s->engineSide = s->game.sideToMove;
  }
  if (is("ping")) std::printf("pong %i\n", lineNumber(line));
  if (is("undo") && takeBack(&s->game, 1)) s->gameInProgress = 1;
  if (is("remove") && takeBack(&s->game, 2)) s->gameInProgress = 1;
  if (is("result")) s->gameInProgress = 0;
  if (is("easy")) s->ponderMode = 0;
  if (is("hard")) s->ponderMode = 1;
  if (is("analyze")) s->analyzeMode = 1;
  if (is("exit")) s->analyzeMode = 0;
  if (recognised) return 1;
  if (!s->protoverSeen && (startsWith(line, "post") || startsWith(line, "otim") || line[0] == '.' ||
                           startsWith(line, "nopost"))) {
    return 1;
  }
  // The old protocol sends bare moves; the newer one names them.
  if (startsWith(line, "usermove") || !s->protoverSeen) opponentMove(s);
  return 1;
}

int runProtocol(protocolState* s) {
  for (;;) {
    // 1. The engine's turn.
    if (s->game.sideToMove == s->engineSide && !s->forceMode && !s->analyzeMode && s->gameInProgress) engineMove(s);
    // 2. The line handled last leaves the queue.
    const int handled = firstLineLength(&s->pendingInput);
    if (handled > 0) removeInput(&s->pendingInput, handled);
    // 3.-4. Without a complete line: wait on a server, ponder or analyse, read.
    if (firstLineLength(&s->pendingInput) == 0) {
      if (s->icsMode && !s->gameInProgress && !s->pendingInput.ended) idleWait();
      s->commandLine[0] = '\0';
      if (s->ponderMode && s->game.sideToMove != s->engineSide && !s->forceMode && s->gameInProgress &&
          historyCount(s->game) > 1) {
        searchForSideToMove(s);
      } else if (s->analyzeMode) {
        searchForSideToMove(s);
      }
      while (firstLineLength(&s->pendingInput) == 0 && !s->pendingInput.ended) readIntoQueue(&s->pendingInput);
      if (firstLineLength(&s->pendingInput) == 0) {
        // End of input: a final partial line is handled, then the loop ends.
        if (s->pendingInput.length == 0) return 0;
        const char lineEnd = '\n';
        appendInput(&s->pendingInput, &lineEnd, 1);
      }
    }
    // 5. The first line becomes the command line; over-long lines are cut.
    const int length = firstLineLength(&s->pendingInput);
    int copied = length < COMMAND_LINE_SIZE - 1 ? length : COMMAND_LINE_SIZE - 2;
    std::memcpy(s->commandLine, s->pendingInput.text, static_cast<size_t>(copied));
    if (s->commandLine[copied - 1] != '\n') s->commandLine[copied++] = '\n';
    s->commandLine[copied] = '\0';
    // 6. Handle it.
    if (!handleCommand(s)) return 0;
  }
}

}  // namespace engine
