// The transposition table: when a slot answers a probe, the mate-class
// rules, the bound direction shared by searches for either colour, and
// what a store may and may not overwrite, and the table's size. The cases
// share one table: every case uses keys of its own, and the cases that
// resize or clear it leave a table of the start-up size behind.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "hash/transposition.h"
#include "platform/platform.h"
#include "support/engine.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::squareMove;
constexpr int NOT_WRITTEN = -7;  // left in an output cell the probe must not touch

// g1-f3 and e2-e4 as compact moves: from file << 24 | from rank << 16 | to file << 8 | to rank.
constexpr int G1F3 = (6 << 24) | (0 << 16) | (5 << 8) | 2;
constexpr int E2E4 = (4 << 24) | (1 << 16) | (4 << 8) | 3;
constexpr int D7D5 = (3 << 24) | (6 << 16) | (3 << 8) | 4;

const move kG1F3 = squareMove(6, 0, 5, 2);
const move kE2E4 = squareMove(4, 1, 4, 3);
const move kD7D5 = squareMove(3, 6, 3, 4);

// The table of every case, from the platform's memory at the start-up size.
transpositionTable& table() {
  static transpositionTable* shared = [] {
    auto* t = new transpositionTable;
    useTableMemory(t, {obtainTableMemory, releaseTableMemory});
    if (!resizeTransposition(t, DEFAULT_TABLE_MEGABYTES)) std::abort();
    return t;
  }();
  return *shared;
}

const hashEntry& slotOf(unsigned keyLow) { return table().slots[keyLow & table().mask]; }

// ---------------------------------------------------------------------------
// One store, then one probe.

struct Store {
  char engineSide;
  int depth, bound, value, singleReply;
};

struct Probe {
  char engineSide;
  int depth, alpha, beta;
};

struct ProbeCase {
  const char* name;
  unsigned keyLow, keyHigh;
  Store store;
  Probe probe;
  int expected;           // the answer, or NOVAL
  int expectSingleReply;  // when NOVAL: whether the single-reply cell becomes 1
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ProbeCase kProbeCases[] = {
    // Ordinary bounds, White's search on both sides.
    {"LowerBoundAboveBetaAnswers", 0x9e3779b9u, 0x7f4a7c15u, {'W', 3, 2, 200, 0}, {'W', 3, -1000, 199}, 200, 0},
    {"LowerBoundAtBetaGivesTheMove", 0x85ebca6bu, 0xc2b2ae35u, {'W', 3, 2, 200, 0}, {'W', 3, -1000, 200}, NOVAL,
     0},
    {"LowerBoundTooShallowGivesTheMove", 0x27d4eb2fu, 0x165667b1u, {'W', 3, 2, 200, 0}, {'W', 4, -1000, 199},
     NOVAL, 0},
    {"ExactAnswersInsideTheWindow", 0xd3a2646cu, 0xfd7046c5u, {'W', 3, 0, 200, 0}, {'W', 3, -50, 500}, 200, 0},
    {"ExactFromADeeperSearchAnswers", 0xb55a4f09u, 0x4b3a1c2du, {'W', 5, 0, 200, 0}, {'W', 2, -50, 500}, 200, 0},
    {"ExactTooShallowGivesTheMove", 0x1b873593u, 0xcc9e2d51u, {'W', 2, 0, 200, 0}, {'W', 3, -50, 500}, NOVAL, 0},
    {"UpperBoundBelowAlphaAnswers", 0xe6546b64u, 0x6a09e667u, {'W', 2, 1, -300, 0}, {'W', 2, -299, 1000}, -300, 0},
    {"UpperBoundAtAlphaGivesTheMove", 0xbb67ae85u, 0x3c6ef372u, {'W', 2, 1, -300, 0}, {'W', 2, -300, 1000}, NOVAL,
     0},
    {"UpperBoundSaysNothingAboveBeta", 0xa54ff53au, 0x510e527fu, {'W', 2, 1, -300, 0}, {'W', 2, -1000, -400},
     NOVAL, 0},
    {"SingleReplyFlagComesWithTheMove", 0x9b05688cu, 0x1f83d9abu, {'W', 3, 0, 100, 1}, {'W', 5, -50, 500}, NOVAL,
     1},
    {"SingleReplyFlagNotWrittenOnAnAnswer", 0x5be0cd19u, 0x428a2f98u, {'W', 3, 0, 100, 1}, {'W', 3, -50, 500}, 100,
     0},
    // Values are kept from White's point of view.
    {"BlackStoreReadByBlack", 0x71374491u, 0xb5c0fbcfu, {'B', 3, 0, 300, 0}, {'B', 3, -1000, 1000}, 300, 0},
    {"BlackStoreReadByWhite", 0xe9b5dba5u, 0x3956c25bu, {'B', 3, 0, 300, 0}, {'W', 3, -1000, 1000}, -300, 0},
    // A lower bound for Black is an upper bound for White at the negated value.
    {"BlackLowerBoundReadByBlack", 0x59f111f1u, 0x923f82a4u, {'B', 3, 2, 400, 0}, {'B', 3, -1000, 399}, 400, 0},
    {"BlackLowerBoundIsWhiteUpperBound", 0xab1c5ed5u, 0xd807aa98u, {'B', 3, 2, 400, 0}, {'W', 3, -399, 1000}, -400,
     0},
    {"BlackLowerBoundIsWhiteUpperBoundStrictly", 0x12835b01u, 0x243185beu, {'B', 3, 2, 400, 0},
     {'W', 3, -400, 1000}, NOVAL, 0},
    {"BlackLowerBoundIsNoWhiteLowerBound", 0x550c7dc3u, 0x72be5d74u, {'B', 3, 2, 400, 0}, {'W', 3, -1000, -401},
     NOVAL, 0},
    {"WhiteUpperBoundIsBlackLowerBound", 0x80deb1feu, 0x9bdc06a7u, {'W', 4, 1, -250, 0}, {'B', 4, -1000, 249}, 250,
     0},
    {"WhiteUpperBoundIsNoBlackUpperBound", 0xc19bf174u, 0xe49b69c1u, {'W', 4, 1, -250, 0}, {'B', 4, 251, 1000},
     NOVAL, 0},
    {"WhiteLowerBoundIsBlackUpperBound", 0xefbe4786u, 0x0fc19dc6u, {'W', 4, 2, 250, 0}, {'B', 4, -249, 1000},
     -250, 0},
    // Mate-class values answer whatever the depth asked for.
    {"MateAnswersAnyDepth", 0x240ca1ccu, 0x2de92c6fu, {'W', 1, 0, 999000, 0}, {'W', 50, -1000, 0}, 900000, 0},
    {"MateNotAboveBetaGivesTheMove", 0x4a7484aau, 0x5cb0a9dcu, {'W', 1, 0, 999000, 0}, {'W', 1, -1000, 900000},
     NOVAL, 0},
    {"MateAsUpperBoundGivesTheMove", 0x76f988dau, 0x983e5152u, {'W', 1, 1, 950000, 0}, {'W', 1, -1000, 0}, NOVAL,
     0},
    {"MatedAnswersBelowAlpha", 0xa831c66du, 0xb00327c8u, {'W', 1, 0, -990000, 0}, {'W', 99, 0, 1000}, -900000, 0},
    {"MatedNotBelowAlphaGivesTheMove", 0xbf597fc7u, 0xc6e00bf3u, {'W', 1, 0, -990000, 0}, {'W', 1, -900000, 1000},
     NOVAL, 0},
    {"MatedAsLowerBoundGivesTheMove", 0xd5a79147u, 0x06ca6351u, {'W', 1, 2, -990000, 0}, {'W', 1, 0, 1000}, NOVAL,
     0},
    {"BlackMateReadByBlack", 0x14292967u, 0x27b70a85u, {'B', 1, 0, 999000, 0}, {'B', 40, -1000, 0}, 900000, 0},
    {"BlackMateReadByWhite", 0x2e1b2138u, 0x4d2c6dfcu, {'B', 1, 0, 999000, 0}, {'W', 40, 0, 1000}, -900000, 0},
    // Black's "at least a mate" is White's "at most mated".
    {"BlackMateLowerBoundReadByWhite", 0x53380d13u, 0x650a7354u, {'B', 1, 2, 999000, 0}, {'W', 40, 0, 1000},
     -900000, 0},
    // An illegal position answers every probe.
    {"IllegalAnswersAnyProbe", 0x766a0abbu, 0x81c2c92eu, {'W', 1, 1, ILLEGALVAL, 0}, {'B', 60, -5, 5}, ILLEGALVAL,
     0},
};
// clang-format on

class ProbeHash : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeHash, AnswersOrHandsOutTheMove) {
  const ProbeCase& c = GetParam();
  recordHash(table(), 7, c.keyLow, c.keyHigh, c.store.depth, c.store.bound, c.store.engineSide, c.store.value,
             c.store.singleReply, &kG1F3);
  int singleReply = NOT_WRITTEN;
  int hashMove = NOT_WRITTEN;
  const int answer = probeHash(table(), c.probe.depth, c.probe.alpha, c.probe.beta, c.keyLow, c.keyHigh,
                               c.probe.engineSide, &singleReply, &hashMove);
  EXPECT_EQ(answer, c.expected);
  if (c.expected == NOVAL) {
    EXPECT_EQ(hashMove, G1F3);
    EXPECT_EQ(singleReply, c.expectSingleReply ? 1 : NOT_WRITTEN);
  } else {
    EXPECT_EQ(hashMove, NOT_WRITTEN);
    EXPECT_EQ(singleReply, NOT_WRITTEN);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeHash, testing::ValuesIn(kProbeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Probes that find another position.

TEST(ProbeHash, OtherPositionGivesNothing) {
  const unsigned keyLow = 0x92722c85u, keyHigh = 0xa2bfe8a1u;
  recordHash(table(), 7, keyLow, keyHigh, 3, 0, 'W', 100, 1, &kG1F3);
  int singleReply = NOT_WRITTEN, hashMove = NOT_WRITTEN;
  EXPECT_EQ(probeHash(table(), 0, -1000, 1000, keyLow, keyHigh ^ 1u, 'W', &singleReply, &hashMove), NOVAL);
  EXPECT_EQ(hashMove, NOT_WRITTEN);
  EXPECT_EQ(singleReply, NOT_WRITTEN);
}

TEST(ProbeHash, SingleReplyNeedsTheMoveCell) {
  const unsigned keyLow = 0xa81a664bu, keyHigh = 0xc24b8b70u;
  recordHash(table(), 7, keyLow, keyHigh, 3, 0, 'W', 100, 1, &kG1F3);
  int singleReply = NOT_WRITTEN;
  EXPECT_EQ(probeHash(table(), 9, -1000, 1000, keyLow, keyHigh, 'W', &singleReply, nullptr), NOVAL);
  EXPECT_EQ(singleReply, NOT_WRITTEN);
  EXPECT_EQ(probeHash(table(), 9, -1000, 1000, keyLow, keyHigh, 'W', nullptr, nullptr), NOVAL);
}

// ---------------------------------------------------------------------------
// What a store writes.

TEST(RecordHash, WritesTheSlotFields) {
  const unsigned keyLow = 0xc76c51a3u, keyHigh = 0xd192e819u;
  recordHash(table(), 5, keyLow, keyHigh, 6, 0, 'W', -1234, 1, &kE2E4);
  const hashEntry& slot = slotOf(keyLow);
  EXPECT_EQ(slot.keyLow, keyLow);
  EXPECT_EQ(storedKeyHigh(slot), keyHigh);
  EXPECT_EQ(slot.depth, 6);
  EXPECT_EQ(slot.singleReply, 1);
  EXPECT_EQ(slot.value, -1234);
  EXPECT_EQ(slot.origin, 5);
  EXPECT_EQ(slot.bestMove, E2E4);
}

// Two searches on two threads may store into one slot at once; a slot left
// with fields of both stores must answer neither key.
TEST(RecordHash, ASlotWithFieldsOfTwoStoresAnswersNoKey) {
  const unsigned keyLow = 0x51ed270bu, keyHigh = 0x9a3b4c5du;
  const struct {
    const char* field;
    void (*tear)(hashEntry& slot);
  } tears[] = {
      {"value", [](hashEntry& slot) { slot.value = 250; }},
      {"depth", [](hashEntry& slot) { slot.depth = 9; }},
      {"bound", [](hashEntry& slot) { slot.bound = 2; }},
      {"bestMove", [](hashEntry& slot) { slot.bestMove = G1F3; }},
      {"singleReply", [](hashEntry& slot) { slot.singleReply = 1; }},
  };
  for (const auto& t : tears) {
    recordHash(table(), 7, keyLow, keyHigh, 4, 0, 'W', 120, 0, &kE2E4);
    ASSERT_EQ(probeHash(table(), 4, -1000, 1000, keyLow, keyHigh, 'W', nullptr, nullptr), 120);
    t.tear(table().slots[keyLow & table().mask]);
    int hashMove = NOT_WRITTEN;
    EXPECT_EQ(probeHash(table(), 0, -1000, 1000, keyLow, keyHigh, 'W', nullptr, &hashMove), NOVAL) << t.field;
    EXPECT_EQ(hashMove, NOT_WRITTEN) << t.field;
  }
}

TEST(RecordHash, BlackValueIsKeptFromWhitesSide) {
  const unsigned keyLow = 0xd6990624u, keyHigh = 0xf40e3585u;
  recordHash(table(), 7, keyLow, keyHigh, 2, 0, 'B', 640, 0, nullptr);
  EXPECT_EQ(slotOf(keyLow).value, -640);
  EXPECT_EQ(slotOf(keyLow).bestMove, NOVAL);
}

struct MateStoreCase {
  const char* name;
  unsigned keyLow, keyHigh;
  char engineSide;
  int value;
  int storedValue;
};

void PrintTo(const MateStoreCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const MateStoreCase kMateStores[] = {
    {"WhiteMates", 0x106aa070u, 0x19a4c116u, 'W', 999000, 900000},
    {"BlackMates", 0x1e376c08u, 0x2748774cu, 'B', 999000, -900000},
    {"WhiteIsMated", 0x34b0bcb5u, 0x391c0cb3u, 'W', -997000, -900000},
    {"BlackIsMated", 0x4ed8aa4au, 0x5b9cca4fu, 'B', -997000, 900000},
    {"ExactlyTheClamp", 0x682e6ff3u, 0x748f82eeu, 'W', 900000, 900000},
};
// clang-format on

class RecordHashMate : public testing::TestWithParam<MateStoreCase> {};

TEST_P(RecordHashMate, ClampsAndIgnoresDepth) {
  const MateStoreCase& c = GetParam();
  recordHash(table(), 7, c.keyLow, c.keyHigh, 3, 0, c.engineSide, c.value, 0, &kG1F3);
  EXPECT_EQ(slotOf(c.keyLow).value, c.storedValue);
  EXPECT_EQ(slotOf(c.keyLow).depth, INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordHashMate, testing::ValuesIn(kMateStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordHash, IllegalPositionKeepsNoMove) {
  const unsigned keyLow = 0x78a5636fu, keyHigh = 0x84c87814u;
  recordHash(table(), 4, keyLow, keyHigh, 5, 2, 'B', ILLEGALVAL, 0, &kG1F3);
  const hashEntry& slot = slotOf(keyLow);
  EXPECT_EQ(slot.value, ILLEGALVAL);
  EXPECT_EQ(slot.depth, 5);
  EXPECT_EQ(slot.bestMove, NOVAL);
}

TEST(RecordHash, MateClassSlotOfTheSamePositionStays) {
  const unsigned keyLow = 0x8cc70208u, keyHigh = 0x90befffau;
  recordHash(table(), 7, keyLow, keyHigh, 2, 0, 'W', 999000, 0, &kG1F3);
  // A later, deeper, ordinary result does not replace it.
  recordHash(table(), 7, keyLow, keyHigh, 9, 0, 'W', 500, 1, &kE2E4);
  EXPECT_EQ(probeHash(table(), 1, -1000, 0, keyLow, keyHigh, 'W', nullptr, nullptr), 900000);
  EXPECT_EQ(slotOf(keyLow).bestMove, G1F3);
  EXPECT_EQ(slotOf(keyLow).singleReply, 0);
  // Another mate score as passed (not clamped) changes nothing either.
  recordHash(table(), 7, keyLow, keyHigh, 9, 0, 'W', 997000, 0, &kE2E4);
  EXPECT_EQ(slotOf(keyLow).bestMove, G1F3);
  // No move given: nothing changes.
  recordHash(table(), 7, keyLow, keyHigh, 9, 0, 'W', 900000, 0, nullptr);
  EXPECT_EQ(slotOf(keyLow).bestMove, G1F3);
  // The stored value itself, with a move: only the move is replaced.
  recordHash(table(), 7, keyLow, keyHigh, 9, 1, 'W', 900000, 1, &kD7D5);
  const hashEntry& slot = slotOf(keyLow);
  EXPECT_EQ(slot.bestMove, D7D5);
  EXPECT_EQ(slot.value, 900000);
  EXPECT_EQ(slot.depth, INT_MAX);
  EXPECT_EQ(slot.bound, 0);
  EXPECT_EQ(slot.singleReply, 0);
}

TEST(RecordHash, EnPassantBestMoveIsNeverStored) {
  const unsigned keyLow = 0xa4506cebu, keyHigh = 0xbef9a3f7u;
  move enPassant = squareMove(4, 4, 3, 5);
  enPassant.piece = 'P';
  enPassant.enPassant = 1;
  // Into a slot never written: it stays empty.
  recordHash(table(), 7, keyLow, keyHigh, 3, 0, 'W', 100, 0, &enPassant);
  EXPECT_EQ(slotOf(keyLow).keyLow, 0u);
  EXPECT_EQ(probeHash(table(), 0, -1000, 1000, keyLow, keyHigh, 'W', nullptr, nullptr), NOVAL);
  // Over a result of the same position: the old result stays.
  recordHash(table(), 7, keyLow, keyHigh, 3, 0, 'W', 100, 0, &kE2E4);
  recordHash(table(), 7, keyLow, keyHigh, 8, 0, 'W', -700, 0, &enPassant);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, keyLow, keyHigh, 'W', nullptr, nullptr), 100);
  EXPECT_EQ(slotOf(keyLow).bestMove, E2E4);
}

TEST(RecordHash, NoValueIsNeverStored) {
  const unsigned keyLow = 0xc67178f2u, keyHigh = 0xca273eceu;
  recordHash(table(), 7, keyLow, keyHigh, 3, 0, 'W', NOVAL, 0, &kG1F3);
  EXPECT_EQ(slotOf(keyLow).keyLow, 0u);
  recordHash(table(), 7, keyLow, keyHigh, 3, 0, 'W', 100, 0, &kE2E4);
  recordHash(table(), 6, keyLow, keyHigh, 5, 0, 'B', NOVAL, 0, nullptr);
  EXPECT_EQ(slotOf(keyLow).value, 100);
  EXPECT_EQ(slotOf(keyLow).bestMove, E2E4);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, keyLow, keyHigh, 'W', nullptr, nullptr), 100);
}

// Keys that share their low 20 bits share a slot; the newest store wins,
// also over a deeper result and over a mate-class slot of the other position.
struct EvictionCase {
  const char* name;
  int firstDepth, firstValue;
};

void PrintTo(const EvictionCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const EvictionCase kEvictions[] = {
    {"OverAShallowerResult", 1, 150},
    {"OverADeeperResult", 12, 150},
    {"OverAMateOfAnotherPosition", 1, 999000},
};
// clang-format on

class RecordHashEviction : public testing::TestWithParam<EvictionCase> {};

TEST_P(RecordHashEviction, LaterKeyWithTheSameLowBitsTakesTheSlot) {
  const EvictionCase& c = GetParam();
  // Each row uses its own slot.
  const unsigned slotBits = 0x3a5c7u + static_cast<unsigned>(c.firstDepth * 16 + (c.firstValue > 1000));
  const unsigned firstLow = 0xd1800000u | slotBits, firstHigh = 0xeada7dd6u;
  const unsigned secondLow = 0x5fb00000u | slotBits, secondHigh = 0x113f9804u;
  recordHash(table(), 7, firstLow, firstHigh, c.firstDepth, 0, 'W', c.firstValue, 0, &kG1F3);
  recordHash(table(), 7, secondLow, secondHigh, 2, 0, 'W', -80, 0, &kE2E4);

  int singleReply = NOT_WRITTEN, hashMove = NOT_WRITTEN;
  EXPECT_EQ(probeHash(table(), 0, -1000, 1000, firstLow, firstHigh, 'W', &singleReply, &hashMove), NOVAL);
  EXPECT_EQ(hashMove, NOT_WRITTEN);
  EXPECT_EQ(singleReply, NOT_WRITTEN);
  EXPECT_EQ(probeHash(table(), 2, -1000, 1000, secondLow, secondHigh, 'W', nullptr, nullptr), -80);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordHashEviction, testing::ValuesIn(kEvictions),
                         [](const auto& info) { return std::string(info.param.name); });

// While a team searches, a slot keeps the deeper of two positions of its
// search; a search alone, or the next search, takes the slot as always.
struct TeamStoreCase {
  const char* name;
  unsigned firstStamp, secondStamp;
  int firstDepth, secondDepth;
  int samePosition;
  int secondStays;
};

void PrintTo(const TeamStoreCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const TeamStoreCase kTeamStores[] = {
    {"ATeamKeepsTheDeeperOfTwoPositions", 5, 5, 12, 2, 0, 0},
    {"ATeamTakesADeeperNewcomer",         5, 5, 2, 12, 0, 1},
    {"ATeamTakesAnEquallyDeepNewcomer",   5, 5, 4, 4,  0, 1},
    {"ATeamTakesTheSamePositionAlways",   5, 5, 12, 2, 1, 1},
    {"TheNextTeamSearchTakesTheSlot",     5, 6, 12, 2, 0, 1},
    {"ASearchAloneTakesATeamsSlot",       5, 0, 12, 2, 0, 1},
    {"ATeamTakesASlotASearchAloneWrote",  0, 5, 12, 2, 0, 1},
};
// clang-format on

class RecordHashTeam : public testing::TestWithParam<TeamStoreCase> {
 protected:
  void TearDown() override { table().teamStamp = 0; }
};

TEST_P(RecordHashTeam, KeepsTheDeeperPositionOfOneSearch) {
  const TeamStoreCase& c = GetParam();
  const unsigned slotBits = 0x4b1d3u + static_cast<unsigned>(&c - kTeamStores) * 64;
  const unsigned firstLow = 0x72400000u | slotBits, firstHigh = 0x1badb002u;
  const unsigned secondLow = c.samePosition ? firstLow : 0x0e900000u | slotBits;
  const unsigned secondHigh = c.samePosition ? firstHigh : 0x5eed1234u;
  table().teamStamp = c.firstStamp;
  recordHash(table(), 7, firstLow, firstHigh, c.firstDepth, 0, 'W', 150, 0, &kG1F3);
  table().teamStamp = c.secondStamp;
  recordHash(table(), 5, secondLow, secondHigh, c.secondDepth, 0, 'W', -80, 0, &kE2E4);

  EXPECT_EQ(probeHash(table(), 0, -1000, 1000, secondLow, secondHigh, 'W', nullptr, nullptr),
            c.secondStays ? -80 : NOVAL);
  if (!c.samePosition) {
    EXPECT_EQ(probeHash(table(), 0, -1000, 1000, firstLow, firstHigh, 'W', nullptr, nullptr),
              c.secondStays ? NOVAL : 150);
  }
  // Where the slot was written reads as before, stamp or none.
  EXPECT_EQ(slotOf(firstLow).origin & 15, c.secondStays ? 5 : 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordHashTeam, testing::ValuesIn(kTeamStores),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot is overwritten by a newer result of the same position, deeper or not.
TEST(RecordHash, NewestResultOfTheSamePositionWins) {
  const unsigned keyLow = 0x06f067aau, keyHigh = 0x0a637dc5u;
  recordHash(table(), 7, keyLow, keyHigh, 9, 0, 'W', 420, 0, &kG1F3);
  recordHash(table(), 5, keyLow, keyHigh, 1, 2, 'W', 35, 0, &kE2E4);
  EXPECT_EQ(slotOf(keyLow).depth, 1);
  EXPECT_EQ(slotOf(keyLow).bestMove, E2E4);
  int hashMove = NOT_WRITTEN;
  EXPECT_EQ(probeHash(table(), 9, -1000, 1000, keyLow, keyHigh, 'W', nullptr, &hashMove), NOVAL);
  EXPECT_EQ(hashMove, E2E4);
}

// ---------------------------------------------------------------------------
// The table's size, and what a resize or a clear leaves in it.

const tableMemory kPlatformMemory = {obtainTableMemory, releaseTableMemory};

// Gives nothing, and notes the size asked for.
std::size_t refusedBytes = 0;
void* refuse(std::size_t bytes) {
  refusedBytes = bytes;
  return nullptr;
}
void releaseNothing(void*, std::size_t) { ADD_FAILURE() << "released memory it never gave"; }

class TableSize : public testing::Test {
 protected:
  void TearDown() override {
    useTableMemory(&table(), kPlatformMemory);
    ASSERT_EQ(resizeTransposition(&table(), DEFAULT_TABLE_MEGABYTES), 1);
  }
};

struct SizeCase {
  long long asked;
  long long megabytes;  // what the table takes
  std::uint64_t slots;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.asked << " MiB"; }

// clang-format off
const SizeCase kSizes[] = {
    {1, 1, 1u << 15},   {2, 2, 1u << 16},   {3, 2, 1u << 16},     {31, 16, 1u << 19},
    {32, 32, 1u << 20}, {33, 32, 1u << 20}, {63, 32, 1u << 20},   {64, 64, 1u << 21},
    {100, 64, 1u << 21}, {1000, 512, 1u << 24}, {1024, 1024, 1u << 25},
};
// clang-format on

class TableSizes : public TableSize, public testing::WithParamInterface<SizeCase> {};

TEST_P(TableSizes, TakesTheLargestPowerOfTwoThatFits) {
  const SizeCase& c = GetParam();
  ASSERT_EQ(resizeTransposition(&table(), c.asked), 1);
  EXPECT_EQ(table().megabytes, c.megabytes);
  EXPECT_EQ(table().mask + 1, c.slots);
  // Large-page alignment survives every size.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table().slots) % (1u << 21), 0u);
  // The last slot is the table's own: a key with every bit set lands there.
  const unsigned allOnes = 0xffffffffu;
  recordHash(table(), 7, allOnes, 0x0badcafeu, 3, 0, 'W', 55, 0, &kG1F3);
  EXPECT_EQ(&slotOf(allOnes), table().slots + table().mask);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, allOnes, 0x0badcafeu, 'W', nullptr, nullptr), 55);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableSizes, testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.asked) + "MiB"; });

TEST_F(TableSize, StartsAtThirtyTwoMegabytes) {
  // The engine's table as a new engine has it, the one every node count was taken with.
  EXPECT_EQ(testEngine().table().megabytes, 32);
  EXPECT_EQ(testEngine().table().mask, (1u << 20) - 1);
  // A table nobody has sized holds nothing and answers nothing.
  transpositionTable empty;
  EXPECT_EQ(empty.slots, nullptr);
  EXPECT_EQ(transpositionPermill(empty), 0);
}

// Counts what a source gave and took back.
int obtainedTables = 0, releasedTables = 0;
void* obtainCounted(std::size_t bytes) {
  ++obtainedTables;
  return obtainHeapTableMemory(bytes);
}
void releaseCounted(void* memory, std::size_t bytes) {
  ++releasedTables;
  releaseHeapTableMemory(memory, bytes);
}

TEST(TableMemory, EveryTableGivesItsSlotsBackOnce) {
  obtainedTables = releasedTables = 0;
  {
    transpositionTable first, second;
    useTableMemory(&first, {obtainCounted, releaseCounted});
    useTableMemory(&second, {obtainCounted, releaseCounted});
    ASSERT_EQ(resizeTransposition(&first, 1), 1);
    ASSERT_EQ(resizeTransposition(&first, 2), 1);  // the first slots go back here
    ASSERT_EQ(resizeTransposition(&second, 1), 1);
    EXPECT_EQ(releasedTables, 1);
    // Two tables are two sets of slots: a store in one is not seen in the other.
    recordHash(first, 7, 0x1234u, 0x5678u, 3, 0, 'W', 42, 0, &kG1F3);
    EXPECT_EQ(probeHash(first, 3, -1000, 1000, 0x1234u, 0x5678u, 'W', nullptr, nullptr), 42);
    EXPECT_EQ(probeHash(second, 3, -1000, 1000, 0x1234u, 0x5678u, 'W', nullptr, nullptr), NOVAL);
  }
  EXPECT_EQ(obtainedTables, 3);
  EXPECT_EQ(releasedTables, 3);
}

TEST_F(TableSize, AsksForTheWholeRoundedSize) {
  useTableMemory(&table(), {refuse, releaseNothing});
  const struct {
    long long asked;
    std::size_t bytes;
  } cases[] = {{1, std::size_t{1} << 20}, {65535, std::size_t{1} << 35}, {65536, std::size_t{1} << 36}};
  for (const auto& c : cases) {
    refusedBytes = 0;
    EXPECT_EQ(resizeTransposition(&table(), c.asked), 0);
    EXPECT_EQ(refusedBytes, c.bytes) << c.asked << " MiB";
  }
}

// Keys that differ only above the slot bits of a small table share its slot.
TEST_F(TableSize, TheMaskFollowsTheSize) {
  const unsigned low = 0x00012345u, lowAbove = low | (1u << 15), high = 0x5eed5eedu;
  ASSERT_EQ(resizeTransposition(&table(), 1), 1);
  recordHash(table(), 7, low, high, 3, 0, 'W', 10, 0, &kG1F3);
  recordHash(table(), 7, lowAbove, high, 3, 0, 'W', 20, 0, &kE2E4);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, low, high, 'W', nullptr, nullptr), NOVAL);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, lowAbove, high, 'W', nullptr, nullptr), 20);
  ASSERT_EQ(resizeTransposition(&table(), 2), 1);
  recordHash(table(), 7, low, high, 3, 0, 'W', 10, 0, &kG1F3);
  recordHash(table(), 7, lowAbove, high, 3, 0, 'W', 20, 0, &kE2E4);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, low, high, 'W', nullptr, nullptr), 10);
  EXPECT_EQ(probeHash(table(), 3, -1000, 1000, lowAbove, high, 'W', nullptr, nullptr), 20);
}

TEST_F(TableSize, AStoredEntryStaysUntilAResizeOrAClear) {
  const unsigned low = 0x1357900du, high = 0x2468ace0u;
  const auto stored = [&] { return probeHash(table(), 4, -1000, 1000, low, high, 'W', nullptr, nullptr); };
  recordHash(table(), 7, low, high, 4, 0, 'W', 77, 0, &kG1F3);
  ASSERT_EQ(stored(), 77);
  // A resize, even to the size in place, starts empty.
  ASSERT_EQ(resizeTransposition(&table(), DEFAULT_TABLE_MEGABYTES), 1);
  EXPECT_EQ(stored(), NOVAL);
  EXPECT_EQ(slotOf(low).keyLow, 0u);
  recordHash(table(), 7, low, high, 4, 0, 'W', 77, 0, &kG1F3);
  ASSERT_EQ(stored(), 77);
  clearTransposition(&table());
  EXPECT_EQ(stored(), NOVAL);
  EXPECT_EQ(slotOf(low).keyLow, 0u);
  EXPECT_EQ(table().megabytes, DEFAULT_TABLE_MEGABYTES);
}

struct RefusedCase {
  const char* name;
  long long asked;
  tableMemory memory;
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const RefusedCase kRefused[] = {
    {"NoMemory", 64, {refuse, releaseNothing}, "not enough memory"},
    {"Zero", 0, kPlatformMemory, "size out of range"},
    {"Negative", -32, kPlatformMemory, "size out of range"},
    {"AboveTheLargest", 65537, kPlatformMemory, "size out of range"},
};
// clang-format on

class RefusedResize : public TableSize, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedResize, KeepsTheOldTableWorking) {
  const RefusedCase& c = GetParam();
  ASSERT_EQ(resizeTransposition(&table(), 2), 1);
  const hashEntry* before = table().slots;
  const unsigned low = 0x0f1e2d3cu, high = 0x4b5a6978u, otherLow = 0x8796a5b4u, otherHigh = 0xc3d2e1f0u;
  recordHash(table(), 7, low, high, 5, 0, 'B', 300, 0, &kG1F3);

  useTableMemory(&table(), c.memory);
  EXPECT_EQ(resizeTransposition(&table(), c.asked), 0);
  EXPECT_STREQ(transpositionFailure(table()), c.reason);
  EXPECT_EQ(table().slots, before);
  EXPECT_EQ(table().megabytes, 2);
  EXPECT_EQ(table().mask + 1, 1u << 16);
  // What it held is still there, and it still takes new results.
  EXPECT_EQ(probeHash(table(), 5, -1000, 1000, low, high, 'B', nullptr, nullptr), 300);
  recordHash(table(), 7, otherLow, otherHigh, 2, 0, 'W', -45, 0, &kE2E4);
  EXPECT_EQ(probeHash(table(), 2, -1000, 1000, otherLow, otherHigh, 'W', nullptr, nullptr), -45);
  // Once memory can be had, the table goes back where it came from.
  useTableMemory(&table(), kPlatformMemory);
  EXPECT_EQ(resizeTransposition(&table(), 4), 1);
  EXPECT_EQ(table().megabytes, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedResize, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Slots in use among the first thousand: the "hashfull" figure.
TEST_F(TableSize, PermillCountsTheFirstThousandSlots) {
  ASSERT_EQ(resizeTransposition(&table(), 1), 1);
  EXPECT_EQ(transpositionPermill(table()), 0);
  // Slots 0, 10, ..., 990 count; slot 1000 and the table's last slot do not.
  for (unsigned slot = 0; slot < 1000; slot += 10)
    recordHash(table(), 7, 0xa0000000u | slot, 1u, 1, 0, 'W', 1, 0, nullptr);
  recordHash(table(), 7, 0xa0000000u | 1000u, 1u, 1, 0, 'W', 1, 0, nullptr);
  recordHash(table(), 7, 0xa0007fffu, 1u, 1, 0, 'W', 1, 0, nullptr);
  EXPECT_EQ(transpositionPermill(table()), 100);
  // A second result in a slot already used counts once.
  recordHash(table(), 7, 0xb0000000u, 2u, 1, 0, 'W', 1, 0, nullptr);
  EXPECT_EQ(transpositionPermill(table()), 100);
  recordHash(table(), 7, 0xb0000001u, 2u, 1, 0, 'W', 1, 0, nullptr);
  EXPECT_EQ(transpositionPermill(table()), 101);
  clearTransposition(&table());
  EXPECT_EQ(transpositionPermill(table()), 0);
}

}  // namespace
}  // namespace engine
