// The protocol loop. Commands are recognised by the characters at the start
// of the line, tested in table order on every line.
#include "frontend/protocol.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "frontend/platform.h"
#include "frontend/protocol_game.h"
#include "frontend/thinking.h"
#include "hash/transposition.h"
#include "search/driver.h"
#include "state/position.h"

namespace engine {

namespace {

int startsWith(const char* line, const char* command) { return std::strncmp(line, command, std::strlen(command)) == 0; }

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

// 1 once input has arrived (it is then queued) or has ended.
int inputArrived(protocolState* s) { return s->readMore(&s->pendingInput, 0) > 0 || s->pendingInput.ended; }

// Waits, sleeping, until input arrives; tells the server every five
// minutes how long the engine has been idle.
void idleWait(protocolState* s) {
  int sleeps = 0, minutes = 0;
  for (;;) {
    if (inputArrived(s)) return;
    sleepMillis(100);
    if (inputArrived(s)) return;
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
  xboardInput input{&s->pendingInput, 1, s->readMore};
  const searchHooks hooks = thinkingHooks(&input);
  buildTree(game.board, game.lastMove, s->maxDepth, game.sideToMove, &score, &game.positions, &hooks, 1);
}

}  // namespace

void resetProtocol(protocolState* s) {
  newGame(&s->game);
  s->engineSide = 'B';
  s->opponentSide = 'W';
  s->forceMode = 0;
  s->analyzeMode = 0;
  s->ponderMode = 0;
  // The program starts as if "new" had come: interfaces that send moves and
  // "go" without a "new" get the engine's moves.
  s->gameInProgress = 1;
  s->protoverSeen = 0;
  s->icsMode = 0;
  s->computerOpponent = 0;
  s->maxDepth = INT_MAX;
  s->movesPerControl = NOT_SET;
  s->timePerMove = NOT_SET;
  s->increment = 0;
  s->fixedMoveTime = 0;
  s->engineClock = CLOCK_UNKNOWN;
  clearInput(&s->pendingInput);
  s->readMore = readStandardInput;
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

void stCommand(protocolState* s, const char* line) {
  const long long milliseconds = timeValue(line + 2, 1000);
  if (milliseconds == 0) return;
  MAXTIME = clampToInt(milliseconds);
  s->fixedMoveTime = 1;
}

void levelCommand(protocolState* s, const char* line) {
  s->fixedMoveTime = 0;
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

namespace {

// What the clock allows a search: all of it but the reserve.
long long clockAllowance(long long left) { return left - CLOCK_RESERVE > 0 ? left - CLOCK_RESERVE : 0; }

// The budget of a control by moves and minutes with `left` milliseconds on
// the clock: the period's time per move while the clock holds more than
// the budget so far, else the clock less the reserve; nothing in the last second.
long long periodBudget(const protocolState& s, long long left) {
  if (left <= 1000) return 0;
  if (left > MAXTIME) return s.timePerMove;
  return left - CLOCK_RESERVE;
}

// The budget of a game with an increment (or in sudden death) with `left`
// milliseconds on the clock: about a fortieth of the time left plus the
// increment, at most ten seconds over the first ten records; nothing in
// sudden death's last ten seconds, half the clock once it holds less than
// the increment.
long long incrementalBudget(const protocolState& s, long long left) {
  if (s.increment == 0 && left <= 10000) return 0;
  if (left <= s.increment) return left / 2;
  if (left <= s.increment + 100) return s.increment - 1;
  const long long t = left / 40 + s.increment;
  if (t <= 2) return 1;
  if (t - 1 <= 10000) return t - 1;
  return historyCount(s.game) <= 10 ? 10000 : t - 1;
}

}  // namespace

int searchBudget(const protocolState& s) {
  if (s.engineClock == CLOCK_UNKNOWN) return MAXTIME;
  return clampToInt(MAXTIME < clockAllowance(s.engineClock) ? MAXTIME : clockAllowance(s.engineClock));
}

void timeCommand(protocolState* s, const char* line) {
  const long long left = static_cast<long long>(lineNumber(line)) * 10;
  s->engineClock = left;
  // Under "st" the interface's clock holds the move's own time, which the
  // budget already is: a fortieth of it would leave the engine no time.
  if (s->fixedMoveTime && !s->icsMode) return;
  const long long budget = s->movesPerControl != NOT_SET ? periodBudget(*s, left) : incrementalBudget(*s, left);
  // Never more than the clock holds.
  MAXTIME = clampToInt(budget < clockAllowance(left) ? budget : clockAllowance(left));
}

namespace {

// The handlers of the command table. Each gets the state and the line
// (line end included) and returns 0 only to end the program.

int doNothing(protocolState*, const char*) { return 1; }

int onNew(protocolState* s, const char*) {
  newGame(&s->game);
  s->engineSide = 'B';
  s->opponentSide = 'W';
  s->forceMode = 0;
  s->computerOpponent = 0;
  s->movesPerControl = NOT_SET;
  s->engineClock = CLOCK_UNKNOWN;
  // On a server the game starts with "rating".
  if (!s->icsMode) s->gameInProgress = 1;
  return 1;
}

int onRating(protocolState* s, const char*) {
  if (s->icsMode) s->gameInProgress = 1;
  return 1;
}

int onQuit(protocolState*, const char*) { return 0; }

int onWhite(protocolState* s, const char*) {
  s->engineSide = 'W';
  s->opponentSide = 'B';
  return 1;
}

int onBlack(protocolState* s, const char*) {
  s->engineSide = 'B';
  s->opponentSide = 'W';
  return 1;
}

int onProtover(protocolState* s, const char*) {
  std::printf(
      "feature usermove=1 setboard=1 colors=0 time=1 draw=0 sigint=0 sigterm=0 reuse=1 ics=1 ping=1 "
      "analyze=1 myname=\"Vadav-Talvo 1.466\" name=1 variants=\"normal\" memory=1 nps=0 smp=0 "
      "done=1\n");
  s->protoverSeen = 1;
  return 1;
}

int onAccepted(protocolState* s, const char*) {
  s->protoverSeen = 1;
  return 1;
}

int onIcs(protocolState* s, const char* line) {
  // "ics -": not on a server.
  if (startsWith(line, "ics -") || s->icsMode) return 1;
  s->icsMode = 1;
  // On a server the game starts with "rating", the first one too.
  s->gameInProgress = 0;
  return 1;
}

int onComputer(protocolState* s, const char*) {
  s->computerOpponent = 1;
  return 1;
}

int onSd(protocolState* s, const char* line) {
  s->maxDepth = lineNumber(line);
  return 1;
}

int onTime(protocolState* s, const char* line) {
  // Once told its clock, the engine plans its budget from it whoever the
  // opponent is: a person at a fast control must not be outlasted by a
  // budget that ignores the clock.
  timeCommand(s, line);
  return 1;
}

int onSt(protocolState* s, const char* line) {
  stCommand(s, line);
  return 1;
}

int onLevel(protocolState* s, const char* line) {
  levelCommand(s, line);
  return 1;
}

int onSetboard(protocolState* s, const char*) {
  setUp(s);
  return 1;
}

int onForce(protocolState* s, const char*) {
  s->forceMode = 1;
  return 1;
}

int onGo(protocolState* s, const char*) {
  s->forceMode = 0;
  if (s->opponentSide == s->game.sideToMove) s->opponentSide = s->engineSide;
  s->engineSide = s->game.sideToMove;
  return 1;
}

int onPing(protocolState*, const char* line) {
  std::printf("pong %i\n", lineNumber(line));
  return 1;
}

int onUndo(protocolState* s, const char*) {
  if (takeBack(&s->game, 1)) s->gameInProgress = 1;
  return 1;
}

int onRemove(protocolState* s, const char*) {
  if (takeBack(&s->game, 2)) s->gameInProgress = 1;
  return 1;
}

int onResult(protocolState* s, const char*) {
  s->gameInProgress = 0;
  return 1;
}

int onEasy(protocolState* s, const char*) {
  s->ponderMode = 0;
  return 1;
}

int onHard(protocolState* s, const char*) {
  s->ponderMode = 1;
  return 1;
}

int onAnalyze(protocolState* s, const char*) {
  s->analyzeMode = 1;
  return 1;
}

int onExit(protocolState* s, const char*) {
  s->analyzeMode = 0;
  return 1;
}

int onMemory(protocolState*, const char* line) {
  long long megabytes = lineNumber(line);
  if (megabytes > MAX_TABLE_MEGABYTES) megabytes = MAX_TABLE_MEGABYTES;
  // The table takes the largest power of two that fits; when that is its
  // size already, it keeps what it holds.
  const long long current = transposition.megabytes;
  if (megabytes >= current && megabytes < 2 * current) return 1;
  if (!resizeTransposition(megabytes)) {
    std::printf("tellusererror Hash table not resized to %lld MB: %s\n", megabytes, transpositionFailure());
  }
  return 1;
}

// The first word of the line, in the protocol's error reply.
int unknownCommand(protocolState*, const char* line) {
  int length = 0;
  while (line[length] && line[length] != ' ' && line[length] != '\t' && line[length] != '\n') ++length;
  std::printf("Error (unknown command): %.*s\n", length, line);
  return 1;
}

int onMove(protocolState* s, const char*) {
  opponentMove(s);
  return 1;
}

// Tried in this order; the first entry whose prefix begins the line (and
// whose protocol is the one spoken) takes it. A prefix is compared byte by
// byte over its own length only, so "newx" is "new" and "go" takes "goxyz";
// no prefix begins another that comes later. The last two entries take
// every line: a bare move under the old protocol, and under the newer one a
// command the engine does not know.
// clang-format off
const protocolCommand commandTable[] = {
    {"empty", "\n", ANY_PROTOCOL, doNothing},
    {"new", "new", ANY_PROTOCOL, onNew},
    {"rating", "rating", ANY_PROTOCOL, onRating},
    {"quit", "quit", ANY_PROTOCOL, onQuit},
    {"white", "white", ANY_PROTOCOL, onWhite},
    {"black", "black", ANY_PROTOCOL, onBlack},
    {"protover", "protover", ANY_PROTOCOL, onProtover},
    {"accepted", "accepted", ANY_PROTOCOL, onAccepted},
    {"ics", "ics", ANY_PROTOCOL, onIcs},
    {"computer", "computer", ANY_PROTOCOL, onComputer},
    {"sd", "sd", ANY_PROTOCOL, onSd},
    {"time", "time", ANY_PROTOCOL, onTime},
    {"st", "st", ANY_PROTOCOL, onSt},
    {"level", "level", ANY_PROTOCOL, onLevel},
    {"setboard", "setboard", ANY_PROTOCOL, onSetboard},
    {"force", "force", ANY_PROTOCOL, onForce},
    {"go", "go", ANY_PROTOCOL, onGo},
    {"ping", "ping", ANY_PROTOCOL, onPing},
    {"undo", "undo", ANY_PROTOCOL, onUndo},
    {"remove", "remove", ANY_PROTOCOL, onRemove},
    {"result", "result", ANY_PROTOCOL, onResult},
    {"easy", "easy", ANY_PROTOCOL, onEasy},
    {"hard", "hard", ANY_PROTOCOL, onHard},
    {"analyze", "analyze", ANY_PROTOCOL, onAnalyze},
    {"exit", "exit", ANY_PROTOCOL, onExit},
    // Accepted without a reply under either protocol, for interfaces that
    // send them without "protover": the thinking lines are always printed,
    // the opponent's clock plays no part, a status request may go
    // unanswered, "random" and "name" change nothing, a draw offer is
    // declined by silence, a rejected feature leaves the engine as it is,
    // and "?" with no search running has nothing to cut short. None of them
    // reads as a move.
    {"post", "post", ANY_PROTOCOL, doNothing},
    {"otim", "otim", ANY_PROTOCOL, doNothing},
    {".", ".", ANY_PROTOCOL, doNothing},
    {"nopost", "nopost", ANY_PROTOCOL, doNothing},
    {"random", "random", ANY_PROTOCOL, doNothing},
    {"name", "name", ANY_PROTOCOL, doNothing},
    {"draw", "draw", ANY_PROTOCOL, doNothing},
    {"rejected", "rejected", ANY_PROTOCOL, doNothing},
    {"?", "?", ANY_PROTOCOL, doNothing},
    // Under the old protocol a bare move.
    {"memory", "memory", NEW_PROTOCOL, onMemory},
    {"usermove", "usermove", ANY_PROTOCOL, onMove},
    {"bare move", "", OLD_PROTOCOL, onMove},
    {"unknown", "", NEW_PROTOCOL, unknownCommand},
};
// clang-format on

// Removes the first line of the queue into s->commandLine, line end
// included; a line longer than the command line is cut and given a line end.
void takeLine(protocolState* s) {
  const int length = firstLineLength(&s->pendingInput);
  int copied = length < COMMAND_LINE_SIZE - 1 ? length : COMMAND_LINE_SIZE - 2;
  std::memcpy(s->commandLine, s->pendingInput.text, static_cast<size_t>(copied));
  if (copied == 0 || s->commandLine[copied - 1] != '\n') s->commandLine[copied++] = '\n';
  s->commandLine[copied] = '\0';
  removeInput(&s->pendingInput, length);
}

}  // namespace

const protocolCommand& findCommand(const protocolState& s, const char* line) {
  const int spoken = s.protoverSeen ? NEW_PROTOCOL : OLD_PROTOCOL;
  // An empty text is an empty line.
  if (line[0] == '\0') line = "\n";
  for (const protocolCommand& command : commandTable) {
    if ((command.protocols & spoken) && startsWith(line, command.prefix)) return command;
  }
  // Unreachable: the last two entries take every line.
  return commandTable[0];
}

int handleCommand(protocolState* s) { return findCommand(*s, s->commandLine).handle(s, s->commandLine); }

int engineToMove(const protocolState& s) {
  return s.game.sideToMove == s.engineSide && !s.forceMode && !s.analyzeMode && s.gameInProgress;
}

int idleSearchDue(const protocolState& s) {
  const int pondering =
      s.ponderMode && s.game.sideToMove != s.engineSide && !s.forceMode && s.gameInProgress && historyCount(s.game) > 1;
  return pondering || s.analyzeMode;
}

int protocolStep(protocolState* s) {
  // Step 1. The engine's turn.
  if (engineToMove(*s)) engineMove(s);

  // Step 2. Without a complete line: wait on a server, ponder or analyse,
  // then read.
  if (firstLineLength(&s->pendingInput) == 0) {
    if (s->icsMode && !s->gameInProgress && !s->pendingInput.ended) idleWait(s);
    s->commandLine[0] = '\0';
    if (idleSearchDue(*s)) searchForSideToMove(s);
    while (firstLineLength(&s->pendingInput) == 0 && !s->pendingInput.ended) s->readMore(&s->pendingInput, 1);
    if (firstLineLength(&s->pendingInput) == 0) {
      // End of input: a final partial line is handled, then the loop ends.
      if (s->pendingInput.length == 0) return 0;
      const char lineEnd = '\n';
      appendInput(&s->pendingInput, &lineEnd, 1);
    }
  }

  // Step 3. The first line leaves the queue and is handled.
  takeLine(s);
  return handleCommand(s);
}

int runProtocol(protocolState* s) {
  // The line that chose the protocol is still queued: it is no command.
  if (firstLineLength(&s->pendingInput) > 0) removeInput(&s->pendingInput, firstLineLength(&s->pendingInput));
  while (protocolStep(s)) {}
  return 0;
}

}  // namespace engine
