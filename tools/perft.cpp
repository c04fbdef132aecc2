// perft [--divide] "<FEN>" <depth>: leaves of the legal-move tree, counted
// with the engine's generator; --divide also prints each root move's count.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eval/material.h"
#include "frontend/prepare.h"
#include "frontend/setup_position.h"
#include "movegen/perft.h"
#include "state/make_move.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr, "perft: %s; usage: perft [--divide] \"<FEN>\" <depth>\n", why);
  return 2;
}

void printRootMove(const engine::move& m, std::uint64_t leaves, void*) {
  std::printf("%c%d%c%d %llu\n", 'a' + m.fromFile, m.fromRank + 1, 'a' + m.toFile, m.toRank + 1,
              static_cast<unsigned long long>(leaves));
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool divide = argc > 1 && std::strcmp(argv[1], "--divide") == 0;
  if (divide) ++arg;
  if (argc - arg != 2) return usage("expected a FEN and a depth");
  char* end = nullptr;
  const long depth = std::strtol(argv[arg + 1], &end, 10);
  if (end == argv[arg + 1] || *end != '\0' || depth < 1 || depth > 64) {
    return usage("depth must be a positive number");
  }

  engine::prepareEngine(1);
  char board[64];
  engine::move lastMove{};
  char side = 'W';
  const std::string line = std::string("setboard ") + argv[arg];
  if (!engine::setUpPosition(line.c_str(), board, &lastMove, &side)) return usage("malformed FEN");
  engine::evalData data = engine::buildEvalData(board);
  const engine::kingSquares kings = engine::findKings(board);
  data.whiteKingFile = kings.whiteKingFile;
  data.whiteKingRank = kings.whiteKingRank;
  data.blackKingFile = kings.blackKingFile;
  data.blackKingRank = kings.blackKingRank;

  std::uint64_t leaves;
  if (divide) {
    leaves = engine::perftDivide(board, lastMove, side, static_cast<int>(depth), &data, printRootMove, nullptr);
  } else {
    leaves = engine::perft(board, lastMove, side, static_cast<int>(depth), &data);
  }
  std::printf("%llu\n", static_cast<unsigned long long>(leaves));
  return 0;
}
