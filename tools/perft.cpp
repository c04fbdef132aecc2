// perft [--divide] "<FEN>" <depth>: leaves of the legal-move tree, counted
// with the engine's generator; --divide also prints each root move's count.
#include <cstdio>
#include <cstring>

#include "frontend/bench.h"
#include "frontend/perft_command.h"
#include "frontend/text.h"

namespace {

constexpr const char* USAGE = "perft [--divide] \"<FEN>\" <depth>";

int usage(const char* why) {
  std::fprintf(stderr, "perft: %s; usage: %s\n", why, USAGE);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool divide = argc > 1 && std::strcmp(argv[1], "--divide") == 0;
  if (divide) ++arg;
  if (argc - arg != 2) return usage("expected a FEN and a depth");
  int depth = 0;
  if (!engine::parseDepth(argv[arg + 1], &depth)) return usage("depth must be a positive number");
  return engine::runPerft(argv[arg], depth, divide, "perft", USAGE);
}
