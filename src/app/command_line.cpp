// Dispatches the program's arguments through a table of command words.
#include "app/command_line.h"

#include <cstring>
#include <string>

#include "app/bench.h"
#include "app/perft_command.h"
#include "search/levels.h"
#include "session/options.h"
#include "session/text.h"
#include "session/version.h"

namespace engine {

namespace {

// Searched by perft when no FEN follows the depth.
constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* PERFT_USAGE = "vadav-talvo perft [--divide] <depth> [FEN]";

// The usage on standard error after a line saying what was wrong: status 2.
int refuse(const char* why, const char* word) {
  // Callers phrase `why` so that the quoted word completes it, as in "bench takes one depth, not
  // '7'". The usage is printed with newly built defaults, not the caller's, so a refusal does not
  // show values set by an earlier --skill or --elo.
  std::fprintf(stderr, "vadav-talvo: %s '%s'\n\n", why, word);
  printUsage(stderr, optionDefaults());
  return 2;
}

// bench [depth]
int benchCommand(int count, char** args, const optionDefaults&) {
  int depth = BENCH_DEFAULT_DEPTH;
  // Extra arguments are refused before the depth is parsed, so "bench x 7" complains about the 7.
  // With no argument at all, both tests fall through and the default depth stands.
  if (count > 1) return refuse("bench takes one depth, not", args[1]);
  if (count == 1 && !parseDepth(args[0], &depth)) return refuse("bench depth must be 1 to 64, not", args[0]);
  return runBench(depth);
}

// perft [--divide] <depth> [FEN]: the FEN may come as one argument or as its
// separate fields.
int perftCommand(int count, char** args, const optionDefaults&) {
  // Index of the first argument not yet consumed; it moves past --divide and the depth, and
  // whatever remains is the FEN.
  int next = 0;
  // The flag is recognised only in first place. After the depth it would be taken as part of the
  // FEN.
  const int divide = count > 0 && std::strcmp(args[0], "--divide") == 0;
  if (divide) ++next;
  // There is no argument to quote here, so the message names the last word that was given.
  if (next >= count) return refuse("perft needs a depth after", divide ? "--divide" : "perft");
  int depth = 0;
  if (!parseDepth(args[next], &depth)) return refuse("perft depth must be 1 to 64, not", args[next]);
  ++next;
  std::string fen;
  // Fields are joined by single spaces, so an unquoted FEN that the shell split into six arguments
  // becomes the same string as a quoted one.
  for (; next < count; ++next) {
    if (!fen.empty()) fen += ' ';
    fen += args[next];
  }
  // Any nonzero status from runPerft is reported as a malformed FEN and becomes exit status 2,
  // without the full usage text that refuse would print.
  if (runPerft(fen.empty() ? START_FEN : fen.c_str(), depth, divide) != 0) {
    std::fprintf(stderr, "vadav-talvo: malformed FEN; usage: %s\n", PERFT_USAGE);
    return 2;
  }
  return 0;
}

int helpCommand(int count, char** args, const optionDefaults& defaults) {
  if (count > 0) return refuse("--help takes no arguments, not", args[0]);
  // Requested help goes to standard output, while refusals use standard error. The caller's
  // defaults are used, so "--skill 5 --help" lists the options as that level leaves them.
  printUsage(stdout, defaults);
  return 0;
}

int versionCommand(int count, char** args, const optionDefaults&) {
  if (count > 0) return refuse("--version takes no arguments, not", args[0]);
  std::printf("%s\n", VADAV_TALVO_NAME);
  return 0;
}

// A row of the dispatch table. All handlers share one signature, which is why some take defaults
// they do not use.
struct commandWord {
  const char* word;
  const char* alias;  // a second spelling, or nullptr
  // Gets the arguments after the word and the options' start-up values.
  int (*run)(int count, char** args, const optionDefaults& defaults);
};

// Tried in this order; the first word that matches runs.
const commandWord commands[] = {
    {"bench", nullptr, benchCommand},
    {"perft", nullptr, perftCommand},
    {"--help", "-h", helpCommand},
    {"--version", "-v", versionCommand},
};

}  // namespace

// Consumes option and value pairs from the front by advancing the caller's count and pointer.
// "--skill 5 bench 8" leaves "bench 8" with a count of 2. Options placed after the command are not
// seen here; they reach the command as its arguments.
int takeLevelArguments(int* count, char*** args, optionDefaults* defaults) {
  while (*count > 0) {
    const char* word = (*args)[0];
    if (std::strcmp(word, "--book") == 0) {
      if (*count < 2) return refuse("a file must follow", word);
      std::string refusal;
      defaults->setText("Book File", (*args)[1], &refusal);
      // Naming a file also switches the book on, so the user need not set a second option.
      defaults->set("OwnBook", 1, &refusal);
      *count -= 2;
      *args += 2;
      continue;
    }
    const int skill = std::strcmp(word, "--skill") == 0;
    // An unknown word is not an error at this point: it is left in place as the start of the
    // command, and runCommandLine judges it.
    if (!skill && std::strcmp(word, "--elo") != 0) return 0;
    if (*count < 2) return refuse("a number must follow", word);
    long long value = 0;
    std::string refusal;
    // This coarse range keeps the later casts to int lossless. The exact limits of each option are
    // left to `set`, which can refuse with its own reason.
    const int readable = readDecimal((*args)[1], &value) && value >= 0 && value <= 100000;
    if (!readable)
      return refuse(skill ? "--skill takes a level from 0 to 20, not" : "--elo takes a number, not", (*args)[1]);
    // An Elo takes two options: the rating and the switch that limits strength. The switch is
    // touched only once the rating has been accepted.
    const int set = skill ? defaults->set("Skill Level", static_cast<int>(value), &refusal)
                          : defaults->set("UCI_Elo", static_cast<int>(value), &refusal) &&
                                defaults->set("UCI_LimitStrength", 1, &refusal);
    // The suffix fits the option's own reason to the sentence refuse builds. The temporary string
    // lives until the call returns, so passing its c_str() is valid.
    if (!set) return refuse((refusal + ", not").c_str(), (*args)[1]);
    *count -= 2;
    *args += 2;
  }
  return 0;
}

void printUsage(std::FILE* out, const optionDefaults& defaults) {
  // The three %d in this text are filled in order by the lowest Elo, the highest Elo and the
  // default bench depth; moving a paragraph that holds one means reordering the arguments.
  std::fprintf(out,
               "Usage: vadav-talvo [--skill LEVEL | --elo ELO] [--book FILE] [COMMAND]\n"
               "\n"
               "Without a command the engine reads standard input: a person is asked for a\n"
               "name and plays at the console; a first line \"xboard\" starts the xboard\n"
               "protocol and a first line \"uci\" the UCI protocol, as chess GUIs send them.\n"
               "\n"
               "  --skill LEVEL          play at strength level LEVEL, 0 (weakest) to 20 (full)\n"
               "  --elo ELO              play at about ELO (%d to %d) on the levels' scale\n"
               "                         Either sets the console game's level and the\n"
               "                         protocol modes' start-up options.\n"
               "  --book FILE            play from the opening book FILE (Polyglot format):\n"
               "                         at the console, and OwnBook on with Book File\n"
               "                         FILE as the protocol modes' start-up options\n"
               "\n"
               "Commands:\n"
               "  bench [DEPTH]          search the bench positions to DEPTH (default %d);\n"
               "                         the last line is \"<nodes> nodes <nps> nps\"\n"
               "  perft [--divide] DEPTH [FEN]\n"
               "                         count the leaves of the legal-move tree DEPTH\n"
               "                         half-moves below FEN (default: the start position)\n"
               "  -h, --help             print this help\n"
               "  -v, --version          print the name and version\n"
               "\n"
               "Options, set by \"setoption name NAME value VALUE\" in UCI mode and by\n"
               "\"option NAME=VALUE\" in xboard mode (a check is true/false in UCI, 1/0 in\n"
               "xboard; a button takes no value):\n",
               LEVEL_ELO[LOWEST_RATED_LEVEL], LEVEL_ELO[HIGHEST_RATED_LEVEL], BENCH_DEFAULT_DEPTH);
  printOptionHelp(out, defaults);
  std::fprintf(out,
               "\n"
               "Manual: man 6 vadav-talvo (once installed)\n"
               "README: %s/README.md, or README.md in the source tree\n",
               VADAV_TALVO_DOCDIR);
}

// Reads args[0] without a test, so `count` must be at least 1; main calls it only after checking
// that.
int runCommandLine(int count, char** args, const optionDefaults& defaults) {
  for (const commandWord& c : commands) {
    if (std::strcmp(args[0], c.word) == 0 || (c.alias && std::strcmp(args[0], c.alias) == 0)) {
      // The handler sees only what follows its word: "bench 8" arrives as a count of 1 with
      // args[0] being "8".
      return c.run(count - 1, args + 1, defaults);
    }
  }
  return refuse("unknown argument", args[0]);
}

}  // namespace engine
