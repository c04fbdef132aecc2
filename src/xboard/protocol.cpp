// The protocol loop. Commands are recognised by the characters at the start
// of the line, tested in table order on every line.
#include "xboard/protocol.h"

#include "session/book_play.h"
#include "session/castling_text.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "search/driver.h"
#include "session/engine.h"
#include "session/options.h"
#include "session/text.h"
#include "session/version.h"
#include "xboard/protocol_game.h"
#include "xboard/thinking.h"

namespace engine {

namespace {

int startsWith(const char* line, const char* command) { return std::strncmp(line, command, std::strlen(command)) == 0; }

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
  s->pendingInput.bareMovesStop = !s->usermoveAccepted;
  gameRecord& game = s->game;
  reportedLine reported{};
  xboardInput input{&s->pendingInput, 1, s->readMore, thinkingShown(*s, s->analyzeMode), &reported};
  const searchHooks hooks = xboardThinkingHooks(&input);
  // Analysis shows as many lines as MultiPV asks, at full strength, and
  // thinks until told to stop: a depth limit is for the engine's own moves
  // and its pondering. A ponder search looks for the principal line alone.
  searchLimits limits{s->maxDepth, NO_TIME_LIMIT, NO_NODE_LIMIT, nullptr, 0};
  if (s->analyzeMode) {
    limits.lineCount = s->options.lineCount;
    limits.maxDepth = INT_MAX;
  }
  searchPosition(&s->engine->search(), game.board, game.lastMove, game.sideToMove, limits, &score, &game.positions,
                 &hooks);
  keepHint(s, reported);
}

}  // namespace

void resetProtocol(protocolState* s, chessEngine* engine) {
  s->engine = engine;
  newGame(&s->game);
  s->engineSide = 'B';
  s->opponentSide = 'W';
  s->forceMode = 0;
  s->analyzeMode = 0;
  // The program starts as if "new" had come: interfaces that send moves and
  // "go" without a "new" get the engine's moves.
  s->gameInProgress = 1;
  s->protoverSeen = 0;
  s->usermoveAccepted = 0;
  s->postThinking = 0;
  s->icsMode = 0;
  s->computerOpponent = 0;
  s->maxDepth = INT_MAX;
  resetOptions(&s->options, engine->defaults());
  playChess960(0, CASTLE_AS_KING_STEP);
  s->movesPerControl = NOT_SET;
  s->controlTime = CLOCK_UNKNOWN;
  s->increment = 0;
  s->fixedMoveTime = 0;
  s->clockTold = 0;
  s->ownBase = UNTOLD_CLOCK_BASE;
  s->ownIncrement = 0;
  s->ownPeriod = 0;
  s->thoughtInGame = 0;
  s->movesInGame = 0;
  s->engineClock = CLOCK_UNKNOWN;
  s->hintKnown = 0;
  s->timeCap = NO_TIME_LIMIT;
  clearInput(&s->pendingInput);
  s->readMore = readStandardInput;
  s->commandLine[0] = '\0';
}

namespace {

// The time-control commands. They only record what the interface says of
// the time; the time manager plans each search from it.

// st N: N seconds a move ("0.5" and "m:ss" too); a zero keeps what was set.
void stCommand(protocolState* s, const char* line) {
  const long long milliseconds = timeValue(line + 2, 1000);
  if (milliseconds == 0) return;
  s->fixedMoveTime = milliseconds;
}

// level MPS BASE INC: BASE minutes for every MPS moves, INC seconds added
// after every move; with MPS 0, BASE minutes for the game. An incremental
// control leaves an earlier period's move count alone ("new" clears it).
void levelCommand(protocolState* s, const char* line) {
  s->fixedMoveTime = 0;
  char word[64];
  nthWord(line, 1, XBOARD_BLANKS, word, sizeof word);
  const int movesPerControl = lineNumber(word);
  nthWord(line, 2, XBOARD_BLANKS, word, sizeof word);
  s->controlTime = timeValue(word, 60000);
  nthWord(line, 3, XBOARD_BLANKS, word, sizeof word);
  s->increment = clampToInt(timeValue(word, 1000));
  if (startsWith(line, "level 0") || movesPerControl == 0) return;
  s->movesPerControl = movesPerControl;
}

// time N: the engine's clock in centiseconds.
void timeCommand(protocolState* s, const char* line) { s->engineClock = static_cast<long long>(lineNumber(line)) * 10; }

}  // namespace

clockInputs xboardClock(const protocolState& s) {
  clockInputs clock;
  clock.moveOverhead = s.options.moveOverhead;
  clock.timeLeft = s.engineClock == CLOCK_UNKNOWN ? NO_CLOCK : s.engineClock;
  // Under "st" the interface's clock holds the move's own time: it caps the
  // move time and plans nothing.
  if (s.fixedMoveTime > 0) {
    clock.moveTime = s.fixedMoveTime;
    return clock;
  }
  const int byMoves = s.movesPerControl != NOT_SET;
  if (s.controlTime != CLOCK_UNKNOWN) {
    clock.increment = s.increment;
    if (byMoves) {
      // The interface counts the moves of a period from the start of the
      // game; the engine's moves so far are half the half-moves played,
      // whichever side began.
      const int engineMoves = (historyCount(s.game) - 1) / 2;
      clock.movesToGo = s.movesPerControl - engineMoves % s.movesPerControl;
    }
    if (clock.timeLeft == NO_CLOCK && s.clockTold) {
      // A new game whose clock is not told yet: a full period's time for a
      // period's moves, or the game's base time with its first increment.
      clock.timeLeft = byMoves ? s.controlTime : s.controlTime + s.increment;
      if (byMoves) clock.movesToGo = s.movesPerControl;
    }
  }
  if (clock.timeLeft == NO_CLOCK && !s.clockTold) {
    // Never told a clock: the engine's own, on what "level" said (a
    // minute's game before any): UNTOLD_CLOCK_SHARE of the time the clock
    // has given so far, less its own thinking since "new".
    const long long periods = s.ownPeriod > 0 ? 1 + s.movesInGame / s.ownPeriod : 1;
    const long long given = s.ownBase * periods + s.ownIncrement * s.movesInGame;
    const long long left = static_cast<long long>(static_cast<double>(given) * UNTOLD_CLOCK_SHARE) - s.thoughtInGame;
    clock.timeLeft = left > UNTOLD_CLOCK_FLOOR ? left : UNTOLD_CLOCK_FLOOR;
    clock.increment = 0;
    clock.movesToGo = s.ownPeriod > 0 ? s.ownPeriod - s.movesInGame % s.ownPeriod : 0;
  }
  return clock;
}

timePlan xboardTimePlan(const protocolState& s) {
  timePlan plan = planTime(xboardClock(s));
  if (s.timeCap != NO_TIME_LIMIT && (plan.hard == NO_TIME_LIMIT || plan.hard > s.timeCap)) {
    plan.hard = s.timeCap;
    if (plan.soft != NO_TIME_LIMIT && plan.soft > plan.hard) plan.soft = plan.hard;
  }
  return plan;
}

namespace {

// The handlers of the command table. Each gets the state and the line
// (line end included) and returns 0 only to end the program.

int doNothing(protocolState*, const char*) { return 1; }

int onNew(protocolState* s, const char*) {
  // A new game is of the normal variant until "variant" says otherwise.
  playChess960(0, CASTLE_AS_KING_STEP);
  newGame(&s->game);
  s->engineSide = 'B';
  s->opponentSide = 'W';
  s->forceMode = 0;
  s->computerOpponent = 0;
  s->movesPerControl = NOT_SET;
  s->engineClock = CLOCK_UNKNOWN;
  s->thoughtInGame = 0;
  s->movesInGame = 0;
  // The depth limit of the last game goes too: the interface sends "sd"
  // again when it wants one.
  s->maxDepth = INT_MAX;
  s->hintKnown = 0;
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

// The features, then an option line per row of the option table, then the
// end of the features.
int onProtover(protocolState* s, const char*) {
  std::printf(
      "feature usermove=1 setboard=1 colors=0 time=1 draw=0 sigint=0 sigterm=0 reuse=1 ics=1 ping=1 "
      "analyze=1 myname=\"" VADAV_TALVO_NAME "\" name=1 variants=\"normal,fischerandom\" memory=1 nps=0 smp=1\n");
  printXboardOptions(s->engine->defaults());
  std::printf("feature done=1\n");
  s->protoverSeen = 1;
  return 1;
}

// A feature is in force once the interface accepts it; until then (and
// with an interface that never answers) the protocol's defaults hold. Of
// the features offered only "usermove" changes what the interface sends.
int onAccepted(protocolState* s, const char* line) {
  s->protoverSeen = 1;
  const char* feature = skipBlanks(line + std::strlen("accepted"), XBOARD_BLANKS);
  if (wordIs(feature, "usermove", COMMAND_WORD_BLANKS)) s->usermoveAccepted = 1;
  return 1;
}

int onRejected(protocolState* s, const char* line) {
  const char* feature = skipBlanks(line + std::strlen("rejected"), XBOARD_BLANKS);
  if (wordIs(feature, "usermove", COMMAND_WORD_BLANKS)) s->usermoveAccepted = 0;
  return 1;
}

int onPost(protocolState* s, const char*) {
  s->postThinking = 1;
  return 1;
}

int onNopost(protocolState* s, const char*) {
  s->postThinking = 0;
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
  s->clockTold = 1;
  // Once told its clock, the engine plans from it whoever the opponent is:
  // a person at a fast control must not be outlasted by a plan that
  // ignores the clock.
  timeCommand(s, line);
  return 1;
}

int onSt(protocolState* s, const char* line) {
  s->clockTold = 1;
  stCommand(s, line);
  return 1;
}

int onLevel(protocolState* s, const char* line) {
  // A level without time, neither base nor increment ("level 40 0 0",
  // knights' whatever its clock), tells nothing: no clock, and no budget
  // of no time a move.
  char base[64], increment[64];
  nthWord(line, 2, XBOARD_BLANKS, base, sizeof base);
  nthWord(line, 3, XBOARD_BLANKS, increment, sizeof increment);
  if (timeValue(base, 60000) == 0 && timeValue(increment, 1000) == 0) return 1;
  char period[64];
  nthWord(line, 1, XBOARD_BLANKS, period, sizeof period);
  s->ownPeriod = lineNumber(period);
  s->ownBase = timeValue(base, 60000);
  s->ownIncrement = timeValue(increment, 1000);
  levelCommand(s, line);
  return 1;
}

// variant NAME, after "new": "fischerandom" for shuffled back ranks, whose
// castling moves are written O-O and O-O-O, or "normal".
int onVariant(protocolState*, const char* line) {
  char name[64];
  nthWord(line, 1, XBOARD_BLANKS, name, sizeof name);
  if (std::strcmp(name, "fischerandom") == 0) {
    playChess960(1, CASTLE_AS_LETTERS);
  } else if (std::strcmp(name, "normal") == 0) {
    playChess960(0, CASTLE_AS_KING_STEP);
  } else {
    std::printf("Error (unsupported variant): %s\n", echo(name).c_str());
  }
  return 1;
}

// bk: the book's moves for the position, each line after a blank, then an
// empty line, as interfaces show them.
int onBk(protocolState* s, const char*) {
  std::string problem;
  const std::vector<bookChoice> moves = bookMovesForGame(s->engine, s->options, &s->game, &problem);
  if (!problem.empty()) std::printf(" %s\n", problem.c_str());
  if (moves.empty()) std::printf(" no book moves\n");
  for (const bookChoice& choice : moves) {
    const int percent = choice.totalWeight ? (200 * choice.weight + choice.totalWeight) / (2 * choice.totalWeight) : 0;
    std::printf(" %s %d%%\n", moveText(choice.record, WITH_PROMOTION).c_str(), percent);
  }
  std::printf("\n");
  return 1;
}

// setboard <FEN>: the FEN is all that follows the command word.
int onSetboard(protocolState* s, const char* line) {
  setUp(s, line + std::strlen("setboard"));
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

int onHint(protocolState* s, const char*) {
  answerHint(s);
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

// Pondering off and on: the same switch as the Ponder option.
int onEasy(protocolState* s, const char*) {
  s->options.ponder = 0;
  return 1;
}

int onHard(protocolState* s, const char*) {
  s->options.ponder = 1;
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

// memory N: the Hash option by the interface's own command. The table takes
// the largest power of two that fits; when that is its size already, it
// keeps what it holds. A size out of range is the table's to refuse.
int onMemory(protocolState* s, const char* line) {
  const optionRow& hash = *findOption("Hash");
  long long megabytes = lineNumber(line);
  if (megabytes > hash.high) megabytes = hash.high;
  const long long current = s->options.hashMegabytes;
  if (megabytes >= current && megabytes < 2 * current) return 1;
  const char* why = "";
  if (!applyOption(s->engine, &s->options, hash, static_cast<int>(megabytes), &why)) {
    std::printf("tellusererror Hash table not resized to %lld MB: %s\n", megabytes, why);
  }
  return 1;
}

// cores N: the Threads option by the interface's own command.
int onCores(protocolState* s, const char* line) {
  const optionRow& threads = *findOption("Threads");
  std::string refusal;
  if (!setOptionText(s->engine, &s->options, threads, std::to_string(lineNumber(line)), XBOARD_FACE, &refusal)) {
    std::printf("tellusererror %s\n", refusal.c_str());
  }
  return 1;
}

// option NAME=VALUE, or option NAME for a button: an option of the feature
// lines. A bad value keeps the old one and tells the user why.
int onOption(protocolState* s, const char* line) {
  const char* name = skipBlanks(line + std::strlen("option"), XBOARD_BLANKS);
  const std::size_t nameLength = std::strcspn(name, "=\n");
  const char* value = name + nameLength;
  const std::string valueText = *value == '=' ? std::string(value + 1, std::strcspn(value + 1, "\n")) : "";
  const optionRow* row = findOption(std::string(name, nameLength));
  if (!row) {
    std::printf("Error (unknown option): %s\n", echo(std::string(name, nameLength)).c_str());
    return 1;
  }
  std::string refusal;
  if (!setOptionText(s->engine, &s->options, *row, valueText, XBOARD_FACE, &refusal)) {
    std::printf("tellusererror %s\n", refusal.c_str());
  }
  return 1;
}

// The first word of the line, in the protocol's error reply.
int unknownCommand(protocolState*, const char* line) {
  std::printf("Error (unknown command): %.*s\n", wordLength(line, COMMAND_WORD_BLANKS), line);
  return 1;
}

int onMove(protocolState* s, const char*) {
  opponentMove(s);
  return 1;
}

// Tried in this order; the first entry whose prefix begins the line takes
// it, under either protocol. The last column says what the line does when
// it arrives during a search; the poll (xboard/poll.h) reads it too. A
// prefix is compared byte by byte over its own length only, so "newx" is
// "new" and "go" takes "goxyz"; no prefix begins another that comes later.
// A line that no prefix takes is a move when it looks like one and bare
// moves are in force (until the interface accepts "usermove"), else an
// unknown command: the last two entries.
// clang-format off
const protocolCommand commandTable[] = {
    {"empty", "\n", doNothing, KEEPS_SEARCH},
    {"new", "new", onNew, ENDS_SEARCH},
    {"rating", "rating", onRating, KEEPS_SEARCH},
    {"quit", "quit", onQuit, ENDS_SEARCH},
    {"white", "white", onWhite, KEEPS_SEARCH},
    {"black", "black", onBlack, KEEPS_SEARCH},
    {"protover", "protover", onProtover, KEEPS_SEARCH},
    {"accepted", "accepted", onAccepted, KEEPS_SEARCH},
    {"ics", "ics", onIcs, KEEPS_SEARCH},
    {"computer", "computer", onComputer, KEEPS_SEARCH},
    {"sd", "sd", onSd, KEEPS_SEARCH},
    {"time", "time", onTime, KEEPS_SEARCH},
    {"st", "st", onSt, KEEPS_SEARCH},
    {"level", "level", onLevel, KEEPS_SEARCH},
    {"setboard", "setboard", onSetboard, ENDS_SEARCH},
    {"variant", "variant", onVariant, ENDS_SEARCH},
    {"bk", "bk", onBk, KEEPS_SEARCH},
    {"force", "force", onForce, ENDS_SEARCH},
    {"go", "go", onGo, KEEPS_SEARCH},
    {"ping", "ping", onPing, KEEPS_SEARCH},
    {"hint", "hint", onHint, ENDS_IDLE_SEARCH},
    {"undo", "undo", onUndo, ENDS_SEARCH},
    {"remove", "remove", onRemove, ENDS_SEARCH},
    {"result", "result", onResult, ENDS_SEARCH},
    {"easy", "easy", onEasy, ENDS_IDLE_SEARCH},
    {"hard", "hard", onHard, KEEPS_SEARCH},
    {"analyze", "analyze", onAnalyze, ENDS_SEARCH},
    {"exit", "exit", onExit, ENDS_SEARCH},
    {"post", "post", onPost, KEEPS_SEARCH},
    {"nopost", "nopost", onNopost, KEEPS_SEARCH},
    {"rejected", "rejected", onRejected, KEEPS_SEARCH},
    // Accepted without a reply: "xboard" again (scid sends its opening
    // twice), the opponent's clock plays no part, a
    // status request may go unanswered, "random" and "name" change nothing,
    // a draw offer is declined by silence, there are no endgame tables to
    // find, and "?" with no search running has nothing to cut short.
    {"xboard", "xboard", doNothing, KEEPS_SEARCH},
    {"otim", "otim", doNothing, KEEPS_SEARCH},
    {".", ".", doNothing, KEEPS_SEARCH},
    {"random", "random", doNothing, KEEPS_SEARCH},
    {"name", "name", doNothing, KEEPS_SEARCH},
    {"draw", "draw", doNothing, KEEPS_SEARCH},
    {"egtpath", "egtpath", doNothing, KEEPS_SEARCH},
    {"?", "?", doNothing, ENDS_SEARCH},
    {"memory", "memory", onMemory, KEEPS_SEARCH},
    {"option", "option", onOption, KEEPS_SEARCH},
    {"cores", "cores", onCores, KEEPS_SEARCH},
    {"usermove", "usermove", onMove, ENDS_SEARCH},
    {"bare move", "", onMove, ENDS_SEARCH},
    {"unknown", "", unknownCommand, KEEPS_SEARCH},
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
  // An empty text is an empty line.
  if (line[0] == '\0') line = "\n";
  for (const protocolCommand& command : commandTable) {
    if (command.prefix[0] != '\0' && startsWith(line, command.prefix)) return command;
  }
  const std::size_t count = sizeof commandTable / sizeof commandTable[0];
  return !s.usermoveAccepted && looksLikeMove(line) ? commandTable[count - 2] : commandTable[count - 1];
}

const protocolCommand* commandInSearch(const char* line, int bareMoves) {
  for (const protocolCommand& command : commandTable) {
    if (command.prefix[0] != '\0' && startsWith(line, command.prefix)) return &command;
  }
  if (!bareMoves || !looksLikeMove(line)) return nullptr;
  return &commandTable[sizeof commandTable / sizeof commandTable[0] - 2];
}

int looksLikeMove(const char* line) {
  // Castling as xboard writes it in games with shuffled back ranks.
  for (const char* castling : {"O-O-O", "O-O"}) {
    const std::size_t length = std::strlen(castling);
    if (std::strncmp(line, castling, length) == 0 &&
        (line[length] == '\0' || std::strchr(COMMAND_WORD_BLANKS, line[length]) != nullptr)) {
      return 1;
    }
  }
  const int squares = line[0] >= 'a' && line[0] <= 'h' && line[1] >= '1' && line[1] <= '8' && line[2] >= 'a' &&
                      line[2] <= 'h' && line[3] >= '1' && line[3] <= '8';
  if (!squares) return 0;
  // A promotion letter may follow; then the word ends.
  const char* rest = line + 4;
  if ((*rest >= 'a' && *rest <= 'z') || (*rest >= 'A' && *rest <= 'Z')) ++rest;
  return *rest == '\0' || std::strchr(COMMAND_WORD_BLANKS, *rest) != nullptr;
}

int handleCommand(protocolState* s) { return findCommand(*s, s->commandLine).handle(s, s->commandLine); }

int engineToMove(const protocolState& s) {
  return s.game.sideToMove == s.engineSide && !s.forceMode && !s.analyzeMode && s.gameInProgress;
}

int idleSearchDue(const protocolState& s) {
  const int pondering = s.options.ponder && s.game.sideToMove != s.engineSide && !s.forceMode && s.gameInProgress &&
                        historyCount(s.game) > 1;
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
