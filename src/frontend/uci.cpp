// The UCI loop. Commands are whole words: a line reaches the first word that
// is a command, after any unknown words before it, and a table maps each
// word to its handler. Searches run in the loop's thread; the search asks
// the input about once a millisecond whether to stop, and "isready" and
// "ponderhit" are answered from there while it runs.
#include "frontend/uci.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/platform.h"
#include "hash/transposition.h"
#include "rules/check.h"
#include "rules/legality.h"
#include "search/driver.h"
#include "search/search_hooks.h"
#include "state/make_move.h"

namespace engine {

namespace {

constexpr const char* ENGINE_NAME = "Vadav-Talvo 1.466";
constexpr const char* ENGINE_AUTHOR = "the Vadav-Talvo developers";

int isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

const char* skipBlanks(const char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

int wordLength(const char* p) {
  int length = 0;
  while (p[length] && !isBlank(p[length])) ++length;
  return length;
}

// 1 when the word at `p` (up to a blank or the end) is exactly `word`.
int wordIs(const char* p, const char* word) {
  const int length = wordLength(p);
  return length == static_cast<int>(std::strlen(word)) && std::strncmp(p, word, static_cast<size_t>(length)) == 0;
}

int equalsIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return 0;
  }
  return 1;
}

std::string nextWord(const char** cursor) {
  const char* p = skipBlanks(*cursor);
  const int length = wordLength(p);
  *cursor = p + length;
  return std::string(p, static_cast<size_t>(length));
}

// Text from the client, made safe to echo on one line: printable bytes
// only, cut to a readable length.
std::string echo(const std::string& text) {
  std::string safe;
  for (const char c : text) {
    if (safe.size() >= 80) {
      safe += "...";
      break;
    }
    safe += (c >= 32 && c < 127) ? c : '?';
  }
  return safe;
}

void infoString(const std::string& text) { std::printf("info string %s\n", text.c_str()); }

// A decimal number, the whole word; 0 when it is not one.
int readNumber(const std::string& word, long long* value) {
  if (word.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(word.c_str(), &end, 10);
  if (*end != '\0' || errno != 0) return 0;
  *value = number;
  return 1;
}

int isPromotionMove(const move& record) { return promotes(record.piece, record.toRank); }

// Writes the move's coordinate text at `out` (room for 6 bytes); returns its length.
int writeMove(char* out, const move& record) {
  int length = 0;
  out[length++] = static_cast<char>('a' + record.fromFile);
  out[length++] = static_cast<char>('1' + record.fromRank);
  out[length++] = static_cast<char>('a' + record.toFile);
  out[length++] = static_cast<char>('1' + record.toRank);
  if (isPromotionMove(record)) {
    const char piece = record.promotion == 'X' ? 'q' : record.promotion;
    out[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
  }
  out[length] = '\0';
  return length;
}

int sameSquares(const move& a, const move& b) {
  return a.fromFile == b.fromFile && a.fromRank == b.fromRank && a.toFile == b.toFile && a.toRank == b.toRank;
}

// Writes the score words at `out`; returns their length.
int writeScore(char* out, int capacity, int value) {
  if (value >= HASHMATEVAL || value <= -HASHMATEVAL) {
    // A mate at ply p is MATEVAL - 1000 * p; p plies are (p + 1) / 2 moves.
    // A mate the table kept has lost its distance and reads as the farthest.
    const int plies = (MATEVAL - (value > 0 ? value : -value)) / 1000;
    const int moves = (plies + 1) / 2;
    return std::snprintf(out, static_cast<size_t>(capacity), "mate %d", value > 0 ? moves : -moves);
  }
  return std::snprintf(out, static_cast<size_t>(capacity), "cp %d", value / 10);
}

// A move read from a client's text: exactly four coordinates and an optional
// promotion letter that only a promotion may carry. 1 when it is legal.
int readClientMove(gameRecord* game, const std::string& text, move* record) {
  if (text.size() != 4 && text.size() != 5) return 0;
  std::string lowered = text;
  if (lowered.size() == 5) {
    lowered[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[4])));
    if (!std::strchr("qrbn", lowered[4])) return 0;
  }
  if (!readMove(game, lowered.c_str(), 0, record)) return 0;
  return lowered.size() == 4 || isPromotionMove(*record);
}

// The search as the loop runs it: what the client asked for and what the
// search has reported. Lent to the search as its front end.
struct uciSearch {
  uciSession* session;
  int infinite;               // bestmove waits for "stop"
  int pondering;              // bestmove waits for "ponderhit" or "stop"
  std::int64_t ponderBudget;  // the budget that "ponderhit" starts, or NO_TIME_LIMIT
  int endedByLine;            // a line ended the search: no more waiting
  int quit;                   // "quit" is queued or the input has ended
  int reported;               // iterations reported so far
  iterationReport last;       // the last of them, its line copied below
  searchLine lastLine;
  searchSummary summary;
  int summarised;
};

// What a line read while a search runs (or while bestmove waits) does.
enum lineEffect {
  KEEP_SEARCHING,        // the line is done with
  END_SEARCH,            // the line is done with, and the search ends
  END_SEARCH_KEEP_LINE,  // the search ends; the loop handles the line afterwards
  HOLD_LINE,             // the search goes on; the line and those behind it wait for its end
};

lineEffect lineDuringSearch(uciSearch* search, const char* line, std::int64_t* deadline) {
  const char* arguments = nullptr;
  const char* word = findUciCommand(line, &arguments);
  if (!word) {
    const char* p = skipBlanks(line);
    if (*p) infoString("unknown command '" + echo(std::string(p, static_cast<size_t>(wordLength(p)))) + "'");
    return KEEP_SEARCHING;
  }
  if (std::strcmp(word, "isready") == 0) {
    std::printf("readyok\n");
    return KEEP_SEARCHING;
  }
  if (std::strcmp(word, "stop") == 0) return END_SEARCH;
  if (std::strcmp(word, "ponderhit") == 0) {
    if (!search->pondering) return KEEP_SEARCHING;
    search->pondering = 0;
    // The search goes on as the engine's own, on the budget of its "go".
    if (!deadline) return search->infinite ? KEEP_SEARCHING : END_SEARCH;
    if (search->ponderBudget != NO_TIME_LIMIT) *deadline = getTime() + search->ponderBudget;
    return KEEP_SEARCHING;
  }
  if (std::strcmp(word, "debug") == 0 || std::strcmp(word, "register") == 0) return KEEP_SEARCHING;
  if (std::strcmp(word, "quit") == 0) {
    search->quit = 1;
    return END_SEARCH_KEEP_LINE;
  }
  // A command that needs the search over (a new position, another go). A
  // search that ends by itself finishes first, as a client that sends its
  // commands ahead expects; one that would wait for "stop" ends now rather
  // than never.
  return search->infinite || search->pondering ? END_SEARCH_KEEP_LINE : HOLD_LINE;
}

// Handles the complete lines queued, in order. Returns 1 when one of them
// ended the search (or the input ended under a search that would wait), 0
// when none is left or the next one waits for the search's end.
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

// Reads what has arrived without waiting, a bounded amount per call.
void readArrived(uciSession* s) {
  for (int reads = 0; reads < 64 && s->readMore(s->input, 0) > 0; ++reads) {}
}

int uciStopRequested(void* frontEnd, std::int64_t* deadline) {
  auto* search = static_cast<uciSearch*>(frontEnd);
  readArrived(search->session);
  return takeQueuedLines(search, deadline);
}

// Formats the info line of a report (with the nodes and time given) into
// `out`, without its line end.
void formatInfo(char* out, int capacity, const iterationReport& report, const searchLine& line, std::int64_t nodes,
                std::int64_t elapsed) {
  char score[32];
  writeScore(score, sizeof score, report.value);
  const char* bound = !report.outsideWindow ? "" : report.belowWindow ? " upperbound" : " lowerbound";
  const std::int64_t nps = nodes * 1000 / (elapsed > 0 ? elapsed : 1);
  int length = std::snprintf(out, static_cast<size_t>(capacity),
                             "info depth %d seldepth %d score %s%s nodes %" PRId64 " nps %" PRId64
                             " hashfull %d time %" PRId64 " pv ",
                             report.depth, report.selDepth, score, bound, nodes, nps, transpositionPermill(), elapsed);
  if (length < 0 || length >= capacity - 8) return;
  length += writeMove(out + length, report.best);
  // The line continues the best move only when it starts with it (after a
  // fall below the window the move kept is an earlier one).
  if (line.moveCount > 1 && sameSquares(line.moves[0], report.best)) {
    for (int i = 1; i < line.moveCount && length < capacity - 8; ++i) {
      out[length++] = ' ';
      length += writeMove(out + length, line.moves[i]);
    }
  }
}

void uciIterationDone(const iterationReport& report, void* frontEnd) {
  auto* search = static_cast<uciSearch*>(frontEnd);
  search->last = report;
  search->lastLine = *report.line;
  search->last.line = &search->lastLine;
  ++search->reported;
  char text[1024];
  formatInfo(text, sizeof text, report, *report.line, report.nodes, report.elapsed);
  std::printf("%s\n", text);
}

void uciSearchDone(const searchSummary& summary, void* frontEnd) {
  auto* search = static_cast<uciSearch*>(frontEnd);
  search->summary = summary;
  search->summarised = 1;
}

// The search's own diagnostics, as an info string on one line.
void uciNotice(const char* text, void* /*frontEnd*/) {
  const char* prefix = "tellusererror ";
  if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) text += std::strlen(prefix);
  char line[256];
  int length = 0;
  for (const char* p = text; *p && length < static_cast<int>(sizeof line) - 1; ++p) {
    if (*p == '\n' || *p == '\r') {
      if (length > 0 && line[length - 1] != ' ') line[length++] = ' ';
    } else {
      line[length++] = *p;
    }
  }
  while (length > 0 && line[length - 1] == ' ') --length;
  line[length] = '\0';
  if (length > 0) std::printf("info string %s\n", line);
}

// The expected reply to `best`, when the last line has one and it is legal.
int ponderMove(const gameRecord& game, const move& best, const searchLine& line, move* reply) {
  if (line.moveCount < 2 || !sameSquares(line.moves[0], best)) return 0;
  char board[64];
  std::memcpy(board, game.board, sizeof board);
  executeMove(board, best);
  const move candidate = line.moves[1];
  if (candidate.fromFile < 0 || candidate.fromFile > 7 || candidate.toFile < 0 || candidate.toFile > 7 ||
      candidate.fromRank < 0 || candidate.fromRank > 7 || candidate.toRank < 0 || candidate.toRank > 7) {
    return 0;
  }
  if (!isLegal(candidate, board, best)) return 0;
  *reply = candidate;
  return 1;
}

// ---- Command handlers: each takes the words after its command word and
// returns 0 only for "quit".

int identify(uciSession*, const char*) {
  std::printf("id name %s\n", ENGINE_NAME);
  std::printf("id author %s\n", ENGINE_AUTHOR);
  std::printf("option name Hash type spin default %lld min %lld max %lld\n", DEFAULT_TABLE_MEGABYTES,
              MIN_TABLE_MEGABYTES, MAX_TABLE_MEGABYTES);
  std::printf("option name Clear Hash type button\n");
  std::printf("option name Ponder type check default false\n");
  std::printf("option name Move Overhead type spin default %d min 0 max %d\n", UCI_OVERHEAD_DEFAULT, UCI_OVERHEAD_MAX);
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
  std::string word = nextWord(&cursor);
  if (word != "name") {
    infoString("setoption needs a name");
    return 1;
  }
  std::string name, value;
  int inValue = 0, hasValue = 0;
  for (word = nextWord(&cursor); !word.empty(); word = nextWord(&cursor)) {
    if (!inValue && word == "value") {
      inValue = hasValue = 1;
      continue;
    }
    std::string& part = inValue ? value : name;
    if (!part.empty()) part += ' ';
    part += word;
  }
  long long number = 0;
  if (equalsIgnoringCase(name, "Hash")) {
    if (!hasValue || !readNumber(value, &number) || number < MIN_TABLE_MEGABYTES || number > MAX_TABLE_MEGABYTES) {
      infoString("Hash takes a number of MB from " + std::to_string(MIN_TABLE_MEGABYTES) + " to " +
                 std::to_string(MAX_TABLE_MEGABYTES) + ", not '" + echo(value) + "'");
      return 1;
    }
    if (!resizeTransposition(number)) {
      infoString("Hash stays at " + std::to_string(transposition.megabytes) + " MB: " + transpositionFailure());
    }
  } else if (equalsIgnoringCase(name, "Clear Hash")) {
    clearTransposition();
  } else if (equalsIgnoringCase(name, "Ponder")) {
    if (equalsIgnoringCase(value, "true")) s->options.ponder = 1;
    else if (equalsIgnoringCase(value, "false")) s->options.ponder = 0;
    else infoString("Ponder takes true or false, not '" + echo(value) + "'");
  } else if (equalsIgnoringCase(name, "Move Overhead")) {
    if (!hasValue || !readNumber(value, &number) || number < 0 || number > UCI_OVERHEAD_MAX) {
      infoString("Move Overhead takes a number of ms from 0 to " + std::to_string(UCI_OVERHEAD_MAX) + ", not '" +
                 echo(value) + "'");
      return 1;
    }
    s->options.moveOverhead = static_cast<int>(number);
  } else {
    infoString("unknown option '" + echo(name) + "'");
  }
  return 1;
}

int newUciGame(uciSession* s, const char*) {
  newGame(&s->game);
  return 1;
}

// position startpos|fen <FEN> [moves m1 m2 ...]: the whole game, set up in a
// copy so that a bad FEN leaves the position as it was, then played move by
// move up to the first one that cannot be played.
int position(uciSession* s, const char* arguments) {
  const char* cursor = arguments;
  std::string word = nextWord(&cursor);
  gameRecord game;
  if (word == "startpos") {
    newGame(&game);
    word = nextWord(&cursor);
  } else if (word == "fen") {
    std::string fen;
    for (word = nextWord(&cursor); !word.empty() && word != "moves"; word = nextWord(&cursor)) {
      if (!fen.empty()) fen += ' ';
      fen += word;
    }
    const std::string setboard = "setboard " + fen;
    if (!setUpGame(&game, setboard.c_str())) {
      infoString("bad FEN '" + echo(fen) + "': position unchanged");
      return 1;
    }
  } else {
    infoString(word.empty() ? std::string("position needs startpos or fen")
                            : "position needs startpos or fen, not '" + echo(word) + "'");
    return 1;
  }
  if (word == "moves") {
    for (word = nextWord(&cursor); !word.empty(); word = nextWord(&cursor)) {
      move record;
      if (!readClientMove(&game, word, &record)) {
        infoString("illegal move '" + echo(word) + "': position taken before it");
        break;
      }
      playMove(&game, record);
    }
  } else if (!word.empty()) {
    infoString("position ignores '" + echo(word) + "' and what follows");
  }
  std::swap(s->game, game);
  return 1;
}

int go(uciSession* s, const char* arguments);

struct uciCommand {
  const char* word;
  int (*handler)(uciSession* s, const char* arguments);
};

// In the order a client uses them. "stop" and "ponderhit" outside a search
// come after its bestmove and have nothing left to do.
// clang-format off
const uciCommand uciCommands[] = {
    {"uci", identify},       {"debug", ignore},  {"isready", ready},    {"setoption", setOption},
    {"register", ignore},    {"ucinewgame", newUciGame}, {"position", position}, {"go", go},
    {"stop", ignore},        {"ponderhit", ignore},      {"quit", quit},
};
// clang-format on

// The search of one "go", through to its bestmove line.
int go(uciSession* s, const char* arguments) {
  // 1. The limits.
  std::string complaints;
  const goParameters params = parseGo(arguments, &s->game, &complaints);
  if (!complaints.empty()) infoString(complaints);
  const char side = s->game.sideToMove;
  std::int64_t budget = uciTimeBudget(params, side, s->options.moveOverhead);
  if (budget == NO_TIME_LIMIT && !params.infinite && params.depth <= 0 && params.nodes < 0 && params.mate <= 0) {
    budget = UCI_DEFAULT_MOVE_TIME;
  }
  if (s->timeCap != NO_TIME_LIMIT && (budget == NO_TIME_LIMIT || budget > s->timeCap)) budget = s->timeCap;

  searchLimits limits;
  limits.maxDepth = params.depth > 0 ? params.depth : params.mate > 0 ? 2 * params.mate - 1 : INT_MAX;
  if (limits.maxDepth > s->depthCap) limits.maxDepth = s->depthCap;
  limits.timeBudget = params.ponder || params.infinite ? NO_TIME_LIMIT : budget;
  if (s->timeCap != NO_TIME_LIMIT && limits.timeBudget == NO_TIME_LIMIT) limits.timeBudget = s->timeCap;
  limits.nodeLimit = params.nodes >= 0 ? params.nodes : NO_NODE_LIMIT;
  limits.rootMoves = params.searchMoveCount > 0 ? params.searchMoves : nullptr;
  limits.rootMoveCount = params.searchMoveCount > 0 ? params.searchMoveCount : 0;

  // 2. The search, which reads the input while it runs.
  uciSearch search{};
  search.session = s;
  search.infinite = params.infinite;
  search.pondering = params.ponder;
  search.ponderBudget = params.infinite ? NO_TIME_LIMIT : budget;
  searchHooks hooks{};
  hooks.iterationDone = uciIterationDone;
  hooks.searchDone = uciSearchDone;
  hooks.stopRequested = uciStopRequested;
  hooks.notice = uciNotice;
  hooks.frontEnd = &search;
  int score = NOVAL;
  const move best = searchPosition(s->game.board, s->game.lastMove, side, limits, &score, &s->game.positions, &hooks);

  // 3. An infinite or ponder search that ended by itself waits for its
  // "stop" or "ponderhit".
  while ((search.infinite || search.pondering) && !search.endedByLine && !search.quit) {
    if (takeQueuedLines(&search, nullptr)) break;
    s->readMore(s->input, 1);
  }

  // 4. The last info line, then the move.
  if (isNoMove(best)) {
    std::printf("info depth 0 score %s\n", inCheckWrapper(side, s->game.board) ? "mate 0" : "cp 0");
    std::printf("bestmove 0000\n");
    return 1;
  }
  if (search.reported) {
    char text[1024];
    const std::int64_t nodes = search.summarised ? search.summary.nodes : search.last.nodes;
    const std::int64_t elapsed = search.summarised ? search.summary.elapsed : search.last.elapsed;
    formatInfo(text, sizeof text, search.last, search.lastLine, nodes, elapsed);
    std::printf("%s\n", text);
  }
  char bestText[8], replyText[8];
  writeMove(bestText, best);
  move reply;
  if (search.reported && ponderMove(s->game, best, search.lastLine, &reply)) {
    writeMove(replyText, reply);
    std::printf("bestmove %s ponder %s\n", bestText, replyText);
  } else {
    std::printf("bestmove %s\n", bestText);
  }
  return 1;
}

int isGoKeyword(const std::string& word) {
  static const char* const keywords[] = {"wtime", "btime", "winc",     "binc",   "movestogo",   "movetime",
                                         "depth", "nodes", "infinite", "ponder", "searchmoves", "mate"};
  for (const char* keyword : keywords) {
    if (word == keyword) return 1;
  }
  return 0;
}

int clampToInt(long long value) { return value > INT_MAX ? INT_MAX : value < 0 ? 0 : static_cast<int>(value); }

}  // namespace

const char* findUciCommand(const char* line, const char** arguments) {
  for (const char* p = skipBlanks(line); *p; p = skipBlanks(p + wordLength(p))) {
    for (const uciCommand& command : uciCommands) {
      if (wordIs(p, command.word)) {
        *arguments = p + wordLength(p);
        return command.word;
      }
    }
  }
  *arguments = nullptr;
  return nullptr;
}

goParameters parseGo(const char* words, gameRecord* game, std::string* complaints) {
  goParameters go{};
  go.time[0] = go.time[1] = go.increment[0] = go.increment[1] = -1;
  go.moveTime = -1;
  go.nodes = -1;
  go.searchMoveCount = -1;
  auto complain = [&](const std::string& text) {
    if (!complaints->empty()) *complaints += "; ";
    *complaints += text;
  };
  const char* cursor = words ? words : "";
  std::string word = nextWord(&cursor);
  while (!word.empty()) {
    const std::string keyword = word;
    word = nextWord(&cursor);
    if (keyword == "infinite") {
      go.infinite = 1;
      continue;
    }
    if (keyword == "ponder") {
      go.ponder = 1;
      continue;
    }
    if (keyword == "searchmoves") {
      go.searchMoveCount = 0;
      for (; !word.empty() && !isGoKeyword(word); word = nextWord(&cursor)) {
        move record;
        if (!readClientMove(game, word, &record)) {
          complain("searchmoves skips '" + echo(word) + "', not a legal move");
        } else if (go.searchMoveCount < UCI_MAX_SEARCH_MOVES) {
          go.searchMoves[go.searchMoveCount++] =
              makeCompactMove(record.fromFile, record.fromRank, record.toFile, record.toRank);
        }
      }
      if (go.searchMoveCount == 0) {
        complain("searchmoves names no legal move: all moves are searched");
        go.searchMoveCount = -1;
      }
      continue;
    }
    if (!isGoKeyword(keyword)) {
      complain("go ignores '" + echo(keyword) + "'");
      continue;
    }
    // The keywords that take a number. A word that is no number is skipped
    // with its keyword, unless it is the next keyword.
    long long number = 0;
    const int isNumber = readNumber(word, &number);
    if (!isNumber) {
      complain("go " + keyword + " needs a number" +
               (word.empty() || isGoKeyword(word) ? "" : ", not '" + echo(word) + "'"));
    }
    if (!word.empty() && !isGoKeyword(word)) word = nextWord(&cursor);
    if (!isNumber) continue;
    if (keyword == "wtime") go.time[0] = number < 0 ? 0 : number;
    else if (keyword == "btime") go.time[1] = number < 0 ? 0 : number;
    else if (keyword == "winc") go.increment[0] = number < 0 ? 0 : number;
    else if (keyword == "binc") go.increment[1] = number < 0 ? 0 : number;
    else if (keyword == "movestogo") go.movesToGo = clampToInt(number);
    else if (keyword == "movetime") go.moveTime = number < 0 ? 0 : number;
    else if (keyword == "depth") go.depth = number < 1 ? 1 : clampToInt(number);
    else if (keyword == "nodes") go.nodes = number < 1 ? 1 : number;
    else if (keyword == "mate") go.mate = number < 1 ? 1 : clampToInt(number > INT_MAX / 2 ? INT_MAX / 2 : number);
  }
  return go;
}

std::int64_t uciTimeBudget(const goParameters& go, char side, int moveOverhead) {
  const int us = side == 'W' ? 0 : 1;
  const std::int64_t left = go.time[us];
  std::int64_t budget = NO_TIME_LIMIT;
  if (go.moveTime >= 0) {
    budget = go.moveTime > moveOverhead ? go.moveTime - moveOverhead : 0;
  } else if (left >= 0) {
    const std::int64_t increment = go.increment[us] > 0 ? go.increment[us] : 0;
    budget = (go.movesToGo > 0 ? left / go.movesToGo : left / 40) + increment;
  }
  if (budget != NO_TIME_LIMIT && left >= 0 && budget > left - moveOverhead - UCI_CLOCK_RESERVE) {
    const std::int64_t cap = left - moveOverhead - UCI_CLOCK_RESERVE;
    budget = cap > 0 ? cap : 0;
  }
  return budget;
}

std::string uciScore(int value) {
  char text[32];
  writeScore(text, sizeof text, value);
  return text;
}

std::string uciMoveText(const move& record) {
  char text[8];
  writeMove(text, record);
  return text;
}

int isUciLine(const char* line, int length) {
  int start = 0, end = length;
  while (start < end && isBlank(line[start])) ++start;
  while (end > start && (isBlank(line[end - 1]) || line[end - 1] == '\n')) --end;
  return end - start == 3 && std::strncmp(line + start, "uci", 3) == 0;
}

void resetUciSession(uciSession* s, inputText* input) {
  newGame(&s->game);
  s->options.ponder = 0;
  s->options.moveOverhead = UCI_OVERHEAD_DEFAULT;
  s->input = input;
  s->readMore = readStandardInput;
  s->depthCap = INT_MAX;
  s->timeCap = NO_TIME_LIMIT;
}

int handleUciLine(uciSession* s, const char* line) {
  const char* arguments = nullptr;
  const char* word = findUciCommand(line, &arguments);
  if (!word) {
    const char* p = skipBlanks(line);
    if (*p) infoString("unknown command '" + echo(std::string(p, static_cast<size_t>(wordLength(p)))) + "'");
    return 1;
  }
  for (const uciCommand& command : uciCommands) {
    if (command.word == word) return command.handler(s, arguments);
  }
  return 1;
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
