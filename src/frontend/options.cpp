// The option table and the text of its every face.
#include "frontend/options.h"

#include "frontend/prepare.h"
#include "frontend/text.h"
#include "hash/transposition.h"
#include "search/levels.h"

namespace engine {

namespace {

// The table takes the largest power of two that fits, and keeps that size.
int resizeTable(engineOptions*, int* megabytes, const char** why) {
  // The megabytes argument carries the request in and the size actually taken out. applyOption
  // stores that result, so the option shows the real table size and not the number asked for.
  transpositionTable& table = engineTable();
  if (!resizeTransposition(&table, *megabytes)) {
    *why = transpositionFailure(table);
    return 0;
  }
  *megabytes = static_cast<int>(table.megabytes);
  return 1;
}

int setThreads(engineOptions*, int* threads, const char**) {
  // Cannot refuse: it returns 1 and leaves the number as given, to be stored by applyOption.
  setEngineThreads(*threads);
  return 1;
}

int clearTable(engineOptions*, int*, const char**) {
  clearTransposition(&engineTable());
  return 1;
}

// clang-format off
const optionRow rows[] = {
    {"Hash", SPIN_OPTION, static_cast<int>(DEFAULT_TABLE_MEGABYTES), static_cast<int>(MIN_TABLE_MEGABYTES),
     static_cast<int>(MAX_TABLE_MEGABYTES), "MB", &engineOptions::hashMegabytes, resizeTable,
     "transposition table size in MB"},
    {"Clear Hash", BUTTON_OPTION, 0, 0, 0, nullptr, nullptr, clearTable,
     "empties the transposition table"},
    {"Ponder", CHECK_OPTION, 0, 0, 1, nullptr, &engineOptions::ponder, nullptr,
     "pondering on the opponent's time"},
    {"Move Overhead", SPIN_OPTION, MOVE_OVERHEAD_DEFAULT, 0, MOVE_OVERHEAD_MAX, "ms", &engineOptions::moveOverhead,
     nullptr, "ms kept back from the clock"},
    {"Threads", SPIN_OPTION, 1, 1, MAX_THREADS, "threads", &engineOptions::threads, setThreads,
     "threads that search, sharing the table"},
    {"MultiPV", SPIN_OPTION, 1, 1, MAX_ROOT_LINES, "lines", &engineOptions::lineCount, nullptr,
     "best lines shown, best first"},
    {"Skill Level", SPIN_OPTION, FULL_STRENGTH, 0, FULL_STRENGTH, nullptr, &engineOptions::skillLevel, nullptr,
     "strength level; 20 is full strength"},
    {"UCI_LimitStrength", CHECK_OPTION, 0, 0, 1, nullptr, &engineOptions::limitStrength, nullptr,
     "play at the strength UCI_Elo names"},
    {"UCI_Elo", SPIN_OPTION, LEVEL_ELO[LEVEL_ELO_DEFAULT], LEVEL_ELO[LOWEST_RATED_LEVEL],
     LEVEL_ELO[HIGHEST_RATED_LEVEL], "Elo",
     &engineOptions::elo, nullptr, "strength with UCI_LimitStrength on"},
};
// clang-format on

constexpr int ROWS = sizeof rows / sizeof rows[0];

// The start-up value of each row: its default unless the command line gave another.
struct startupDefaults {
  // Runs parallel to rows: entry i belongs to rows[i].
  int value[ROWS];
  startupDefaults() {
    for (int i = 0; i < ROWS; ++i) value[i] = rows[i].defaultValue;
  }
};

// Built from the table on the first call and shared from then on, so a value changed by
// setStartupDefault is seen by later resets and listings.
startupDefaults& defaults() {
  static startupDefaults kept;
  return kept;
}

// The index comes from the row's address, so the argument must be an element of rows itself; a
// copy would give a meaningless index. Ponder, the third row, gives 2.
int defaultOf(const optionRow& row) { return defaults().value[&row - rows]; }

// The range a row takes, in the words of a refusal.
std::string takes(const optionRow& row, optionFace face) {
  if (row.kind == CHECK_OPTION) return face == UCI_FACE ? "true or false" : "1 or 0";
  // A row without a unit leaves out the middle part: Move Overhead reads "a number of ms from 0 to
  // ...", Skill Level "a number from 0 to ...".
  return std::string("a number ") + (row.unit ? "of " + std::string(row.unit) + " " : "") + "from " +
         std::to_string(row.low) + " to " + std::to_string(row.high);
}

}  // namespace

std::span<const optionRow> optionTable() { return rows; }

// Matches without regard to case and returns a pointer into the table, which defaultOf and
// setStartupDefault need for their index; null when no row has the name.
const optionRow* findOption(const std::string& name) {
  for (const optionRow& row : rows) {
    if (equalsIgnoringCase(name, row.name)) return &row;
  }
  return nullptr;
}

void resetOptions(engineOptions* o) {
  for (const optionRow& row : rows) {
    // Writes the fields only: the apply functions do not run here, so neither the table nor the
    // thread setting is touched. Button rows have no field and are passed over.
    if (row.value) o->*row.value = defaultOf(row);
  }
}

// With the limit on, the Elo setting decides and skillLevel is ignored, though it keeps its value.
int playingLevel(const engineOptions& o) { return o.limitStrength ? levelForElo(o.elo) : o.skillLevel; }

int setStartupDefault(const std::string& name, int value, std::string* refusal) {
  const optionRow* row = findOption(name);
  // A button is refused like an unknown name, since it has no field to hold a default.
  if (!row || !row->value) {
    *refusal = "no option '" + echo(name) + "' keeps a value";
    return 0;
  }
  if (value < row->low || value > row->high) {
    *refusal = std::string(row->name) + " takes " + takes(*row, UCI_FACE);
    return 0;
  }
  // Changes just the default; an engineOptions already filled keeps its value until the next
  // resetOptions.
  defaults().value[row - rows] = value;
  return 1;
}

// The apply function runs before the store. It may refuse, which leaves the field unchanged, or
// alter the value, in which case the altered one is stored. The value is not range-checked here,
// so the caller must do it.
int applyOption(engineOptions* o, const optionRow& row, int value, const char** why) {
  if (row.apply && !row.apply(o, &value, why)) return 0;
  if (row.value) o->*row.value = value;
  return 1;
}

// Reads the text as the given face writes it, then hands the value to applyOption. Returns 0 with
// a message in *refusal if the text does not fit or the option declines.
int setOptionText(engineOptions* o, const optionRow& row, const std::string& text, optionFace face,
                  std::string* refusal) {
  // 1. The value as the face writes it.
  long long value = 0;
  // Stays 1 for a button, whose text is ignored and whose value stays 0.
  int readable = 1;
  if (row.kind == CHECK_OPTION && face == UCI_FACE) {
    // Both words are readable, but only "true" yields 1. On the other face a check takes the
    // numeric branch below, where its range 0 to 1 admits just those two numbers.
    readable = equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "false");
    value = equalsIgnoringCase(text, "true");
  } else if (row.kind != BUTTON_OPTION) {
    // The range is tested on the long long, so a number too large for an int is refused here and
    // the cast further down loses nothing.
    readable = readDecimal(text.c_str(), &value) && value >= row.low && value <= row.high;
  }
  if (!readable) {
    *refusal = std::string(row.name) + " takes " + takes(row, face) + ", not '" + echo(text) + "'";
    return 0;
  }

  // 2. What the option does with it.
  const char* why = "";
  // On failure the field still holds its old value, which is why the message can say what the
  // option stays at.
  if (applyOption(o, row, static_cast<int>(value), &why)) return 1;
  *refusal = std::string(row.name) + (row.value ? " stays at " + std::to_string(o->*row.value) : std::string()) +
             (row.unit ? " " + std::string(row.unit) : std::string()) + ": " + why;
  return 0;
}

void printUciOptions() {
  for (const optionRow& row : rows) {
    std::printf("option name %s type ", row.name);
    switch (row.kind) {
      // defaultOf is used in place of row.defaultValue so that the interface is told a default
      // changed at start-up.
      case SPIN_OPTION: std::printf("spin default %d min %d max %d\n", defaultOf(row), row.low, row.high); break;
      case CHECK_OPTION: std::printf("check default %s\n", defaultOf(row) ? "true" : "false"); break;
      case BUTTON_OPTION: std::printf("button\n"); break;
    }
  }
}

void printXboardOptions() {
  for (const optionRow& row : rows) {
    std::printf("feature option=\"%s ", row.name);
    switch (row.kind) {
      // The closing quote belongs to the kind's part, because the opening one was printed with the
      // name.
      case SPIN_OPTION: std::printf("-spin %d %d %d\"\n", defaultOf(row), row.low, row.high); break;
      case CHECK_OPTION: std::printf("-check %d\"\n", defaultOf(row)); break;
      case BUTTON_OPTION: std::printf("-button\"\n"); break;
    }
  }
}

void printOptionHelp(std::FILE* out) {
  for (const optionRow& row : rows) {
    char kind[48];
    switch (row.kind) {
      case SPIN_OPTION:
        // Gives text such as "spin 1-8, default 1" for a range of 1 to 8; snprintf cuts anything
        // beyond the buffer.
        std::snprintf(kind, sizeof kind, "spin %d-%d, default %d", row.low, row.high, defaultOf(row));
        break;
      case CHECK_OPTION: std::snprintf(kind, sizeof kind, "check, default %s", defaultOf(row) ? "on" : "off"); break;
      case BUTTON_OPTION: std::snprintf(kind, sizeof kind, "button"); break;
    }
    // Pads the name to 18 columns and the kind to 28 so the help texts line up; a longer entry is
    // not cut but pushes the rest of its line to the right.
    std::fprintf(out, "  %-18s %-28s %s\n", row.name, kind, row.help);
  }
}

}  // namespace engine
