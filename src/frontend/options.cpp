// The option table and the text of its every face.
#include "frontend/options.h"

#include "frontend/text.h"
#include "hash/transposition.h"

namespace engine {

namespace {

// The table takes the largest power of two that fits, and keeps that size.
int resizeTable(engineOptions*, int* megabytes, const char** why) {
  if (!resizeTransposition(*megabytes)) {
    *why = transpositionFailure();
    return 0;
  }
  *megabytes = static_cast<int>(transposition.megabytes);
  return 1;
}

int clearTable(engineOptions*, int*, const char**) {
  clearTransposition();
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
};
// clang-format on

// The range a row takes, in the words of a refusal.
std::string takes(const optionRow& row, optionFace face) {
  if (row.kind == CHECK_OPTION) return face == UCI_FACE ? "true or false" : "1 or 0";
  return "a number of " + std::string(row.unit) + " from " + std::to_string(row.low) + " to " +
         std::to_string(row.high);
}

}  // namespace

std::span<const optionRow> optionTable() { return rows; }

const optionRow* findOption(const std::string& name) {
  for (const optionRow& row : rows) {
    if (equalsIgnoringCase(name, row.name)) return &row;
  }
  return nullptr;
}

void resetOptions(engineOptions* o) {
  for (const optionRow& row : rows) {
    if (row.value) o->*row.value = row.defaultValue;
  }
}

int applyOption(engineOptions* o, const optionRow& row, int value, const char** why) {
  if (row.apply && !row.apply(o, &value, why)) return 0;
  if (row.value) o->*row.value = value;
  return 1;
}

int setOptionText(engineOptions* o, const optionRow& row, const std::string& text, optionFace face,
                  std::string* refusal) {
  // 1. The value as the face writes it.
  long long value = 0;
  int readable = 1;
  if (row.kind == CHECK_OPTION && face == UCI_FACE) {
    readable = equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "false");
    value = equalsIgnoringCase(text, "true");
  } else if (row.kind != BUTTON_OPTION) {
    readable = readDecimal(text.c_str(), &value) && value >= row.low && value <= row.high;
  }
  if (!readable) {
    *refusal = std::string(row.name) + " takes " + takes(row, face) + ", not '" + echo(text) + "'";
    return 0;
  }

  // 2. What the option does with it.
  const char* why = "";
  if (applyOption(o, row, static_cast<int>(value), &why)) return 1;
  *refusal = std::string(row.name) + (row.value ? " stays at " + std::to_string(o->*row.value) : std::string()) +
             (row.unit ? " " + std::string(row.unit) : std::string()) + ": " + why;
  return 0;
}

void printUciOptions() {
  for (const optionRow& row : rows) {
    std::printf("option name %s type ", row.name);
    switch (row.kind) {
      case SPIN_OPTION: std::printf("spin default %d min %d max %d\n", row.defaultValue, row.low, row.high); break;
      case CHECK_OPTION: std::printf("check default %s\n", row.defaultValue ? "true" : "false"); break;
      case BUTTON_OPTION: std::printf("button\n"); break;
    }
  }
}

void printXboardOptions() {
  for (const optionRow& row : rows) {
    std::printf("feature option=\"%s ", row.name);
    switch (row.kind) {
      case SPIN_OPTION: std::printf("-spin %d %d %d\"\n", row.defaultValue, row.low, row.high); break;
      case CHECK_OPTION: std::printf("-check %d\"\n", row.defaultValue); break;
      case BUTTON_OPTION: std::printf("-button\"\n"); break;
    }
  }
}

void printOptionHelp(std::FILE* out) {
  for (const optionRow& row : rows) {
    char kind[48];
    switch (row.kind) {
      case SPIN_OPTION:
        std::snprintf(kind, sizeof kind, "spin %d-%d, default %d", row.low, row.high, row.defaultValue);
        break;
      case CHECK_OPTION: std::snprintf(kind, sizeof kind, "check, default %s", row.defaultValue ? "on" : "off"); break;
      case BUTTON_OPTION: std::snprintf(kind, sizeof kind, "button"); break;
    }
    std::fprintf(out, "  %-15s %-26s %s\n", row.name, kind, row.help);
  }
}

}  // namespace engine
