// The search of one UCI "go", from its words to its bestmove line.
#include "uci/uci_go.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "movegen/perft.h"
#include "rules/check.h"
#include "search/driver.h"
#include "search/time_manager.h"
#include "session/book_play.h"
#include "session/engine.h"
#include "session/options.h"
#include "session/text.h"
#include "state/make_move.h"
#include "uci/uci.h"
#include "uci/uci_input.h"
#include "uci/uci_report.h"
#include "uci/uci_search.h"

namespace engine {

namespace {

int isGoKeyword(const std::string& word) {
  static const char* const keywords[] = {"wtime", "btime",    "winc",   "binc",        "movestogo", "movetime", "depth",
                                         "nodes", "infinite", "ponder", "searchmoves", "mate",      "perft"};
  for (const char* keyword : keywords) {
    if (word == keyword) return 1;
  }
  return 0;
}

void printRootLeaves(const move& rootMove, std::uint64_t leaves, void*) {
  std::printf("%s: %llu\n", moveText(rootMove, WITH_PROMOTION).c_str(), static_cast<unsigned long long>(leaves));
}

// go perft N: the engine's own leaf count, which promotes to a queen only.
void goPerft(const gameRecord& game, int depth) {
  char board[64];
  std::memcpy(board, game.board, sizeof board);
  const std::uint64_t total =
      perftDivide(board, game.lastMove, game.sideToMove, depth, findKings(board), printRootLeaves, nullptr);
  std::printf("\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
}

}  // namespace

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
  std::string word = nextWord(&cursor, UCI_BLANKS);
  while (!word.empty()) {
    const std::string keyword = word;
    word = nextWord(&cursor, UCI_BLANKS);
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
      for (; !word.empty() && !isGoKeyword(word); word = nextWord(&cursor, UCI_BLANKS)) {
        move record;
        if (!readUciMove(game, word, &record)) {
          complain("searchmoves skips '" + echo(word) + "', not a legal move");
        } else if (go.searchMoveCount < UCI_MAX_SEARCH_MOVES) {
          go.searchMoves[go.searchMoveCount++] = compactOf(record);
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
    const int isNumber = readDecimal(word.c_str(), &number);
    if (!isNumber) {
      complain("go " + keyword + " needs a number" +
               (word.empty() || isGoKeyword(word) ? "" : ", not '" + echo(word) + "'"));
    }
    if (!word.empty() && !isGoKeyword(word)) word = nextWord(&cursor, UCI_BLANKS);
    if (!isNumber) {
      if (keyword == "perft") go.perft = -1;
      continue;
    }
    if (keyword == "wtime") go.time[0] = number < 0 ? 0 : number;
    else if (keyword == "btime") go.time[1] = number < 0 ? 0 : number;
    else if (keyword == "winc") go.increment[0] = number < 0 ? 0 : number;
    else if (keyword == "binc") go.increment[1] = number < 0 ? 0 : number;
    else if (keyword == "movestogo") go.movesToGo = clampToInt(number);
    else if (keyword == "movetime") go.moveTime = number < 0 ? 0 : number;
    else if (keyword == "depth") go.depth = number < 1 ? 1 : clampToInt(number);
    else if (keyword == "nodes") go.nodes = number < 1 ? 1 : number;
    else if (keyword == "mate") go.mate = number < 1 ? 1 : clampToInt(number > INT_MAX / 2 ? INT_MAX / 2 : number);
    else if (keyword == "perft") {
      go.perft = number >= 1 && number <= MAX_ITERATION_DEPTH ? static_cast<int>(number) : -1;
      if (go.perft < 0) complain("go perft needs a depth from 1 to " + std::to_string(MAX_ITERATION_DEPTH));
    }
  }
  return go;
}

clockInputs uciClock(const goParameters& go, char side, int moveOverhead) {
  const int us = side == 'W' ? 0 : 1;
  clockInputs clock;
  clock.timeLeft = go.time[us] >= 0 ? go.time[us] : NO_CLOCK;
  clock.increment = go.increment[us] > 0 ? go.increment[us] : 0;
  clock.movesToGo = go.movesToGo;
  clock.moveTime = go.moveTime >= 0 ? go.moveTime : NO_CLOCK;
  clock.otherLimit = go.infinite || go.depth > 0 || go.nodes >= 0 || go.mate > 0;
  clock.moveOverhead = moveOverhead;
  return clock;
}

int goCommand(uciSession* s, const char* arguments) {
  // 1. The limits.
  std::string complaints;
  if (!s->refusedPosition.empty()) {
    infoString("no position to search (" + s->refusedPosition + ")");
    std::printf("bestmove 0000\n");
    return 1;
  }
  const goParameters params = parseGo(arguments, &s->game, &complaints);
  if (!complaints.empty()) infoString(complaints);
  if (params.perft != 0) {
    if (params.perft > 0) goPerft(s->game, params.perft);
    return 1;
  }
  // A book move answers at once; a search the client waits on (infinite,
  // ponder) or limits to some moves is searched.
  if (!params.infinite && !params.ponder && params.searchMoveCount <= 0) {
    bookChoice choice{};
    std::string problem;
    const int found = bookMoveForGame(s->engine, s->options, &s->game, &choice, &problem);
    if (!problem.empty()) infoString(problem);
    if (found) {
      infoString("book move " + bookMoveText(choice));
      std::printf("bestmove %s\n", moveText(choice.record, WITH_PROMOTION).c_str());
      return 1;
    }
  }
  const char side = s->game.sideToMove;
  timePlan plan = planTime(uciClock(params, side, s->options.moveOverhead));
  if (s->timeCap != NO_TIME_LIMIT && (plan.hard == NO_TIME_LIMIT || plan.hard > s->timeCap)) {
    plan.hard = s->timeCap;
    if (plan.soft != NO_TIME_LIMIT && plan.soft > plan.hard) plan.soft = plan.hard;
  }

  searchLimits limits;
  limits.maxDepth = params.depth > 0 ? params.depth : params.mate > 0 ? 2 * params.mate - 1 : INT_MAX;
  if (limits.maxDepth > s->depthCap) limits.maxDepth = s->depthCap;
  applyTimePlan(plan, &limits);
  // A ponder search has no deadline until "ponderhit" starts the plan's
  // clock; the soft margin is kept for then.
  if (params.ponder || params.infinite) limits.timeBudget = NO_TIME_LIMIT;
  if (s->timeCap != NO_TIME_LIMIT && limits.timeBudget == NO_TIME_LIMIT) limits.timeBudget = s->timeCap;
  limits.nodeLimit = params.nodes >= 0 ? params.nodes : NO_NODE_LIMIT;
  limits.rootMoves = params.searchMoveCount > 0 ? params.searchMoves : nullptr;
  limits.rootMoveCount = params.searchMoveCount > 0 ? params.searchMoveCount : 0;
  // A search the client waits on for a depth, a node count or a time ends
  // once a mate is proven; one that waits for "stop" goes on.
  limits.endOnProvenMate = !params.infinite && !params.ponder;
  limits.lineCount = s->options.lineCount;
  setPlayingLevel(s->options, &limits);

  // 2. The search, which reads the input while it runs.
  uciSearch search{};
  search.session = s;
  search.infinite = params.infinite;
  search.pondering = params.ponder;
  search.ponderBudget = params.infinite ? NO_TIME_LIMIT : plan.hard;
  searchHooks hooks{};
  hooks.iterationDone = uciIterationDone;
  hooks.searchDone = uciSearchDone;
  hooks.stopRequested = uciStopRequested;
  hooks.notice = uciNotice;
  hooks.frontEnd = &search;
  int score = NOVAL;
  const move best = searchPosition(&s->engine->search(), s->game.board, s->game.lastMove, side, limits, &score,
                                   &s->game.positions, &hooks);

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
  // The move played with its line, whose second move is the reply to ponder on.
  const int lineShown = search.hasPlayed && sameSquares(search.playedLine.moves[0], best);
  if (lineShown) {
    char text[1024];
    formatInfo(text, sizeof text, search.played, search.playedLine, search.summary.nodes, search.summary.elapsed,
               sessionHashfull(*s), s->options.showWdl);
    std::printf("%s\n", text);
  }
  char bestText[MOVE_TEXT_SIZE], replyText[MOVE_TEXT_SIZE];
  writeMove(bestText, best, WITH_PROMOTION);
  if (lineShown && search.playedLine.moveCount >= 2) {
    writeMove(replyText, search.playedLine.moves[1], WITH_PROMOTION);
    std::printf("bestmove %s ponder %s\n", bestText, replyText);
  } else {
    std::printf("bestmove %s\n", bestText);
  }
  return 1;
}

}  // namespace engine
