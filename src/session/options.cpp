// The option table and the text of its every face.
#include "session/options.h"

#include "hash/transposition.h"
#include "session/castling_text.h"
#include "session/engine.h"
#include "session/text.h"

namespace engine {

namespace {

// The table takes the largest power of two that fits, and keeps that size.
int resizeTable(chessEngine* engine, int* megabytes, const char** why) {
  // *megabytes goes in as the size asked for and comes back as the size the table really has,
  // which applyOption then stores. If 100 is asked for and the table takes 64, the option reads
  // 64.
  transpositionTable& table = engine->table();
  if (!resizeTransposition(&table, *megabytes)) {
    *why = transpositionFailure(table);
    return 0;
  }
  *megabytes = static_cast<int>(table.megabytes);
  return 1;
}

int setThreads(chessEngine* engine, int* threads, const char**) {
  // Neither this nor chessEngine::setThreads tests the range; setOptionText has done so against
  // the row's limits. The count includes the searching thread itself, so 1 leaves a team of no
  // helpers.
  engine->setThreads(*threads);
  return 1;
}

int setChess960(chessEngine*, int* on, const char**) {
  // The form given here counts only when *on is set; switching off returns to the king's step
  // whatever is passed.
  playChess960(*on, CASTLE_AS_KING_TAKES_ROOK);
  return 1;
}

int clearTable(chessEngine* engine, int*, const char**) {
  clearTransposition(&engine->table());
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
    {"UCI_Chess960", CHECK_OPTION, 0, 0, 1, nullptr, &engineOptions::chess960, setChess960,
     "shuffled back ranks; castling as king takes rook"},
    {"UCI_ShowWDL", CHECK_OPTION, 0, 0, 1, nullptr, &engineOptions::showWdl, nullptr,
     "win, draw and loss per mille with the score"},
    {"OwnBook", CHECK_OPTION, 0, 0, 1, nullptr, &engineOptions::ownBook, nullptr,
     "play the opening book's moves while it has any"},
    {"Book File", STRING_OPTION, 0, 0, 0, nullptr, nullptr, nullptr,
     "the opening book, a file in Polyglot's format", &engineOptions::bookFile, ""},
    {"Book Depth", SPIN_OPTION, BOOK_DEPTH_DEFAULT, 1, BOOK_DEPTH_MAX, "plies", &engineOptions::bookDepth, nullptr,
     "plies of the game the book may play"},
};
// clang-format on

constexpr int ROWS = sizeof rows / sizeof rows[0];

// Defaults are kept by row number, one value and one text for each row, so a table grown past this
// limit must raise it too.
static_assert(ROWS <= MAX_OPTION_ROWS);

// The range a row takes, in the words of a refusal.
std::string takes(const optionRow& row, optionFace face) {
  // The words follow what setOptionText reads: a UCI check takes true or false, while on the other
  // faces it is a number from 0 to 1.
  if (row.kind == CHECK_OPTION) return face == UCI_FACE ? "true or false" : "1 or 0";
  if (row.kind == STRING_OPTION) return "a line of text";
  // A row without a unit leaves that part out: Threads gives "a number of threads from 1 to 256",
  // Skill Level just "a number from 0 to 20".
  return std::string("a number ") + (row.unit ? "of " + std::string(row.unit) + " " : "") + "from " +
         std::to_string(row.low) + " to " + std::to_string(row.high);
}

}  // namespace

std::span<const optionRow> optionTable() { return rows; }

// The pointer returned points into the table itself, which the row arithmetic in optionDefaults
// relies on. Null when no name matches.
const optionRow* findOption(const std::string& name) {
  for (const optionRow& row : rows) {
    if (equalsIgnoringCase(name, row.name)) return &row;
  }
  return nullptr;
}

optionDefaults::optionDefaults() : value_{} {
  for (int i = 0; i < ROWS; ++i) {
    value_[i] = rows[i].defaultValue;
    text_[i] = rows[i].textDefault;
  }
}

// The row's place in the table is its index, so `row` must be a reference into the table, as from
// optionTable or findOption. A copy of a row would give a meaningless index.
int optionDefaults::of(const optionRow& row) const { return value_[&row - rows]; }

int optionDefaults::set(const std::string& name, int value, std::string* refusal) {
  const optionRow* row = findOption(name);
  // Clear Hash and Book File have no number field and are refused here just like an unknown name.
  if (!row || !row->value) {
    *refusal = "no option '" + echo(name) + "' keeps a value";
    return 0;
  }
  if (value < row->low || value > row->high) {
    *refusal = std::string(row->name) + " takes " + takes(*row, UCI_FACE);
    return 0;
  }
  // Only the start-up value changes. No engineOptions sees it until resetOptions copies it, and
  // nothing is applied to the engine.
  value_[row - rows] = value;
  return 1;
}

void resetOptions(engineOptions* o, const optionDefaults& defaults) {
  for (const optionRow& row : rows) {
    // Only the fields are written; no row's apply function runs. The table, the threads and the
    // castling form stay as they are until applyOption is called for their rows.
    if (row.value) o->*row.value = defaults.of(row);
    if (row.text) o->*row.text = defaults.textOf(row);
  }
}

const std::string& optionDefaults::textOf(const optionRow& row) const { return text_[&row - rows]; }

int optionDefaults::setText(const std::string& name, const std::string& text, std::string* refusal) {
  const optionRow* row = findOption(name);
  if (!row || !row->text) {
    *refusal = "no option '" + echo(name) + "' keeps a text";
    return 0;
  }
  // Kept exactly as given: "<empty>" is not turned into an empty text here, as setOptionText does
  // for UCI.
  text_[row - rows] = text;
  return 1;
}

levelStrength playingLevel(const engineOptions& o) {
  // Until UCI_LimitStrength is on, UCI_Elo has no effect; once it is on, Skill Level has none.
  if (!o.limitStrength) return o.skillLevel;
  const int strength = levelForElo(o.elo);
  // levelForElo counts in parts of a level, LEVEL_PARTS to each. A strength of 7 * LEVEL_PARTS + 3
  // thus becomes level 7 and part 3.
  return {strength / LEVEL_PARTS, strength % LEVEL_PARTS};
}

void setPlayingLevel(const engineOptions& o, searchLimits* limits) {
  const levelStrength strength = playingLevel(o);
  limits->level = strength.level;
  limits->levelPart = strength.part;
}

int applyOption(chessEngine* engine, engineOptions* o, const optionRow& row, int value, const char** why) {
  // The engine acts first and the field is written after, so a failure leaves the option at its
  // old value. The function gets the address of the local copy and may correct it. The range is
  // not tested here: callers must have done that.
  if (row.apply && !row.apply(engine, &value, why)) return 0;
  // A button has no field, so its action is all that happens.
  if (row.value) o->*row.value = value;
  return 1;
}

int setOptionText(chessEngine* engine, engineOptions* o, const optionRow& row, const std::string& text, optionFace face,
                  std::string* refusal) {
  // A string is kept as given; UCI writes an empty one as "<empty>".
  if (row.kind == STRING_OPTION) {
    // No apply function is called for a text. A new Book File is noticed by bookFor when a book
    // move is next asked for.
    o->*row.text = face == UCI_FACE && text == "<empty>" ? std::string() : text;
    return 1;
  }
  // 1. The value as the face writes it.
  long long value = 0;
  // Stays 1 for a button, whose text is ignored and whose value stays 0.
  int readable = 1;
  if (row.kind == CHECK_OPTION && face == UCI_FACE) {
    // Both words are tested, since value alone cannot tell "false" from a word that is neither.
    readable = equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "false");
    value = equalsIgnoringCase(text, "true");
  } else if (row.kind != BUTTON_OPTION) {
    // The range is tested on the long long, before the cast to int below, so a huge number is
    // refused and cannot wrap into the range. A check on another face passes here as 0 or 1.
    readable = readDecimal(text.c_str(), &value) && value >= row.low && value <= row.high;
  }
  if (!readable) {
    *refusal = std::string(row.name) + " takes " + takes(row, face) + ", not '" + echo(text) + "'";
    return 0;
  }

  // 2. What the option does with it.
  const char* why = "";
  // On failure the field still holds the old value, so the refusal can name it, as in "Hash stays
  // at 64 MB: " and then the reason.
  if (applyOption(engine, o, row, static_cast<int>(value), &why)) return 1;
  *refusal = std::string(row.name) + (row.value ? " stays at " + std::to_string(o->*row.value) : std::string()) +
             (row.unit ? " " + std::string(row.unit) : std::string()) + ": " + why;
  return 0;
}

// These are the start-up values, command line included, not what the options hold at the moment.
void printUciOptions(const optionDefaults& defaults) {
  for (const optionRow& row : rows) {
    std::printf("option name %s type ", row.name);
    switch (row.kind) {
      case SPIN_OPTION: std::printf("spin default %d min %d max %d\n", defaults.of(row), row.low, row.high); break;
      case CHECK_OPTION: std::printf("check default %s\n", defaults.of(row) ? "true" : "false"); break;
      case BUTTON_OPTION: std::printf("button\n"); break;
      case STRING_OPTION: {
        const std::string& text = defaults.textOf(row);
        // UCI has no way to show an empty text, so it is written as the word that setOptionText
        // reads back as empty.
        std::printf("string default %s\n", text.empty() ? "<empty>" : text.c_str());
        break;
      }
    }
  }
}

void printXboardOptions(const optionDefaults& defaults) {
  for (const optionRow& row : rows) {
    // The quote opened here is closed by each case below together with the line end; a new kind of
    // option must do the same.
    std::printf("feature option=\"%s ", row.name);
    switch (row.kind) {
      case SPIN_OPTION: std::printf("-spin %d %d %d\"\n", defaults.of(row), row.low, row.high); break;
      case CHECK_OPTION: std::printf("-check %d\"\n", defaults.of(row)); break;
      case BUTTON_OPTION: std::printf("-button\"\n"); break;
      case STRING_OPTION: std::printf("-file %s\"\n", defaults.textOf(row).c_str()); break;
    }
  }
}

void printOptionHelp(std::FILE* out, const optionDefaults& defaults) {
  for (const optionRow& row : rows) {
    char kind[48];
    switch (row.kind) {
      case SPIN_OPTION:
        // For Threads this gives "spin 1-256, default 1", 21 characters, within the column of 28
        // below. snprintf cuts a longer text to the buffer.
        std::snprintf(kind, sizeof kind, "spin %d-%d, default %d", row.low, row.high, defaults.of(row));
        break;
      case CHECK_OPTION: std::snprintf(kind, sizeof kind, "check, default %s", defaults.of(row) ? "on" : "off"); break;
      case BUTTON_OPTION: std::snprintf(kind, sizeof kind, "button"); break;
      case STRING_OPTION: std::snprintf(kind, sizeof kind, "string, default none"); break;
    }
    // The first column holds the longest name, UCI_LimitStrength with 17 characters; a name over
    // 18 would push its line out of step.
    std::fprintf(out, "  %-18s %-28s %s\n", row.name, kind, row.help);
  }
}

}  // namespace engine
