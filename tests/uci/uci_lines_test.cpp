// Every line a UCI search shows, replayed by the rules: legal from the
// position searched, nothing after the game ends, mates as far as the line
// says, the move played first in the last line, and a reply to ponder on.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bench.h"
#include "rules/game_end.h"
#include "session/game_record.h"
#include "support/setup.h"
#include "uci/uci.h"
#include "uci_lines_fixture.h"

namespace engine {
namespace {

// Splits on runs of blanks, so an empty text gives an empty vector. searchAndCheck relies on that
// when no bestmove line was printed.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The fields of an info line that the checks read.
struct infoLine {
  int depth = 0, selDepth = 0, rank = 0;  // rank 0: no multipv field
  std::string scoreKind;                  // "cp" or "mate"
  int score = 0;
  std::vector<std::string> pv;
};

// Word 0 is "info" and is skipped. Each later word is compared with the field names, and its value
// is the word after it: "info depth 3 seldepth 5 score cp 25 pv e2e4 e7e5" gives depth 3, selDepth
// 5, "cp", 25 and two moves. std::stoi throws on a value that is no number, which fails the test.
infoLine readInfo(const std::string& line) {
  infoLine info;
  const std::vector<std::string> w = words(line);
  for (std::size_t i = 1; i < w.size(); ++i) {
    if (w[i] == "pv") {
      info.pv.assign(w.begin() + static_cast<long>(i) + 1, w.end());
      break;
    }
    // The last word has nothing after it, so stopping here keeps w[i + 1] in range below.
    if (i + 1 >= w.size()) break;
    if (w[i] == "depth") info.depth = std::stoi(w[i + 1]);
    if (w[i] == "seldepth") info.selDepth = std::stoi(w[i + 1]);
    if (w[i] == "multipv") info.rank = std::stoi(w[i + 1]);
    if (w[i] == "score" && i + 2 < w.size()) {
      info.scoreKind = w[i + 1];
      info.score = std::stoi(w[i + 2]);
    }
  }
  return info;
}

// `game` must already hold the move that gave `end`: the flags come from that move, while dead
// material is read off the board as it stands now.
int gameIsOver(const gameEnd& end, const gameRecord& game) {
  return end.checkmate || end.stalemate || end.fiftyMoves || end.repetition || deadMaterial(game.board);
}

// What is wrong with `info` in the position of `game`, or "" when nothing.
std::string fault(gameRecord game, const infoLine& info) {
  if (info.pv.empty()) return "no pv";
  if (info.selDepth < static_cast<int>(info.pv.size())) return "seldepth below the pv's length";
  gameEnd end{};
  for (std::size_t i = 0; i < info.pv.size(); ++i) {
    // Checked before each move but the first, so a line may end the game with its last move but
    // not go on from there. The position searched is not itself asked whether it is over.
    if (i > 0 && gameIsOver(end, game)) return "move " + std::to_string(i + 1) + " after the game ended";
    move record;
    if (!readUciMove(&game, info.pv[i], &record)) return "illegal move " + info.pv[i];
    end = playMove(&game, record);
  }
  // Works in one direction only: a line that ends in checkmate must carry the matching mate score,
  // while a mate score whose line stops short of the mate is accepted.
  if (end.checkmate) {
    const int plies = static_cast<int>(info.pv.size());
    // An odd number of plies means the side that searched gives the mate: 3 plies are mate 2, and
    // 4 plies, where it is mated, are mate -2.
    const int mate = plies % 2 ? (plies + 1) / 2 : -(plies / 2);
    if (info.scoreKind != "mate" || info.score != mate) return "a mate after " + std::to_string(plies) + " plies";
  }
  return "";
}

class UciShownLines : public testing_support::UciLines {
 protected:
  // The engine is reached through testEngine() and not owned by the fixture, so the thread count
  // goes back to one before the base class restores the table size.
  void TearDown() override {
    handle("setoption name Threads value 1");
    UciLines::TearDown();
  }

  // Sends `position` and `go`, checks what the search printed, and returns
  // the move played ("" for none).
  std::string searchAndCheck(const std::string& position, const std::string& go, int lines) {
    handle(position);
    // Copied after "position" and before "go": every line, and at the end the move played, is
    // replayed from this same position.
    const gameRecord game = session_->game;
    const std::string printed = handle(go);
    std::istringstream in(printed);
    infoLine last;
    std::set<std::string> firstMoves;
    int depthOfFirstMoves = -1;
    std::string bestLine;
    for (std::string line; std::getline(in, line);) {
      const std::string where = position + " / " + go + ": " + line;
      if (line.rfind("bestmove", 0) == 0) {
        bestLine = line;
        continue;
      }
      if (line.rfind("info depth", 0) != 0 || line.find(" pv ") == std::string::npos) continue;
      const infoLine info = readInfo(line);
      EXPECT_EQ(fault(game, info), "") << where;
      EXPECT_LE(info.rank, lines) << where;
      if (lines == 1) {
        EXPECT_EQ(info.rank, 0) << "a line number with MultiPV 1: " << where;
      }
      // Rank 0 or 1 is the main line, so with several lines `last` is never overwritten by a
      // second or third choice.
      if (info.rank <= 1) last = info;
      // A main line opens a new group even at the same depth, so a depth shown again with one line
      // is no duplicate. With three lines, ranks 2 and 3 join the group of rank 1, and a first
      // move already in the set makes the insert fail.
      if (info.depth != depthOfFirstMoves || info.rank <= 1) {
        firstMoves.clear();
        depthOfFirstMoves = info.depth;
      }
      EXPECT_TRUE(firstMoves.insert(info.pv[0]).second) << "two lines of one depth start alike: " << where;
    }
    const std::vector<std::string> best = words(bestLine);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string. The early return below does that work.
    EXPECT_GE(best.size(), 2u) << position << " / " << go << " printed " << printed;
    if (best.size() < 2 || best[1] == "0000") return "";
    const std::string where = position + " / " + go + ": " + bestLine;
    EXPECT_FALSE(last.pv.empty()) << where;
    if (last.pv.empty()) return "";
    EXPECT_EQ(best[1], last.pv[0]) << "the move played opens the last line: " << where;
    gameRecord after = game;
    move played;
    EXPECT_EQ(readUciMove(&after, best[1], &played), 1) << where;
    // The move is played before gameIsOver runs, and `after` is passed by reference, so dead
    // material is judged on the new board.
    if (!gameIsOver(playMove(&after, played), after)) {
      // Four words, as in "bestmove e2e4 ponder e7e5". The reply is compared with the last line
      // only if that line has a second move.
      EXPECT_EQ(best.size(), 4u) << "no reply to ponder on: " << where;
      if (best.size() == 4 && last.pv.size() >= 2) {
        EXPECT_EQ(best[3], last.pv[1]) << where;
      }
    }
    return best[1];
  }
};

// The faults clients met, one position each.
TEST_F(UciShownLines, PositionsWhoseLinesWereWrong) {
  const struct {
    const char* position;
    const char* go;
  } cases[] = {
      {"position fen 5r2/8/2k5/1R3B1p/pP1bp3/7P/P2R2P1/7K w - - 5 48", "go depth 1"},
      {"position fen 5rk1/p4ppp/q7/5P2/4p3/1p1b3P/2r1NKP1/3QR2R w - - 1 31", "go depth 4"},
      {"position fen 7k/2R4p/8/5b2/1p1Qp1p1/4P1P1/5PK1/8 b - - 4 49", "go depth 2"},
      {"position fen r1bqkb1r/1ppp1ppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 2 5 moves b1c3 b7b5 a4b3 b5b4",
       "go nodes 20000"},
      {"position startpos", "go depth 5"},
      {"position startpos", "go depth 5"},  // again, on the table the first one filled
      {"position fen r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go depth 5"},
      {"position fen 8/8/8/4k3/8/8/8/R3K3 w - - 97 80", "go depth 5"},
  };
  handle("ucinewgame");
  for (const auto& c : cases) searchAndCheck(c.position, c.go, 1);
}

// Games from the bench positions, a search a move, with one and four
// threads, one and three lines, and at a level.
TEST_F(UciShownLines, EveryLineOfEveryMoveIsAGameTheRulesAllow) {
  const struct {
    const char* name;
    int threads, lines, skill;
  } configurations[] = {
      {"one thread", 1, 1, 20},   {"three lines", 1, 3, 20},
      {"four threads", 4, 1, 20}, {"four threads, three lines", 4, 3, 20},
      {"level 8", 1, 1, 8},       {"level 8, four threads", 4, 1, 8},
  };
  for (const auto& c : configurations) {
    SCOPED_TRACE(c.name);
    handle("setoption name Threads value " + std::to_string(c.threads));
    handle("setoption name MultiPV value " + std::to_string(c.lines));
    handle("setoption name Skill Level value " + std::to_string(c.skill));
    for (const benchPosition& p : BENCH_POSITIONS) {
      handle("ucinewgame");
      std::string moves;
      for (int ply = 0; ply < 6; ++ply) {
        // The position is sent again in full before each search, from the FEN with all moves so
        // far. `moves` keeps a blank before each move, so " moves" joins on directly.
        const std::string position = std::string("position fen ") + p.fen + (moves.empty() ? "" : " moves" + moves);
        const std::string played = searchAndCheck(position, "go depth 4", c.lines);
        // An empty result means that no move was played, so this game ends before its six plies.
        if (played.empty()) break;
        moves += " " + played;
      }
    }
  }
  // TearDown puts back the threads and the table size but not these two, so they return to their
  // defaults here.
  handle("setoption name MultiPV value 1");
  handle("setoption name Skill Level value 20");
}

}  // namespace
}  // namespace engine
