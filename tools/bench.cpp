// bench [depth]: the search bench of frontend/bench.h (depth 6 by default).
// Its report is on standard error; the last line, "<nodes> nodes <nps> nps",
// is on standard output.
#include <cstdio>

#include "frontend/bench.h"
#include "frontend/text.h"

int main(int argc, char** argv) {
  int depth = engine::BENCH_DEFAULT_DEPTH;
  if (argc > 2 || (argc == 2 && !engine::parseDepth(argv[1], &depth))) {
    std::fprintf(stderr, "bench: depth must be a number from 1 to 64; usage: bench [depth]\n");
    return 2;
  }
  return engine::runBench(depth);
}
