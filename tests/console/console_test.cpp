// Move entry at the console: typed squares, refusals and re-prompts, the
// promotion question, and the end of input at any question.
#include "console/console.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "support/setup.h"

namespace engine {

namespace {

using testing_support::captureOutput;
using testing_support::kInitialFen;
using testing_support::setupFromFen;

// ---------------------------------------------------------------------------
// parseSquare: optional spaces, a letter, a bounded run of digits; the rest ignored.

struct SquareCase {
  // Also the suffix of the generated test's name, so it has to be unique within the table and made
  // of letters and digits.
  const char* name;
  const char* text;
  // Compared for equality with what parseSquare returns, so it is exactly 1 or 0, not just any
  // non-zero value.
  int valid;
  // Both count from zero: "E4" gives file 4, rank 3.
  int file, rank;  // when valid
};

// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be shown as raw bytes instead of its name.
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const SquareCase kSquareCases[] = {
    {"LowerCase", "e2", 1, 4, 1},
    {"UpperCase", "E4", 1, 4, 3},
    {"LeadingSpaces", "   h8", 1, 7, 7},
    {"LeadingTab", "\ta1", 1, 0, 0},
    {"RestOfLineIgnored", "c7 please", 1, 2, 6},
    {"FourCharactersReadAsOrigin", "e2e4", 1, 4, 1},
    {"LeadingZero", "b03", 1, 1, 2},
    {"FileZ", "z9", 0, 0, 0},
    {"FileI", "i1", 0, 0, 0},
    {"RankNine", "e9", 0, 0, 0},
    {"RankZero", "e0", 0, 0, 0},
    {"NoRank", "e", 0, 0, 0},
    {"LetterThenSpace", "e 2", 0, 0, 0},
    {"DigitFirst", "2e", 0, 0, 0},
    {"Empty", "", 0, 0, 0},
    {"Minus", "e-1", 0, 0, 0},
    {"EndlessDigits", "e00000000000000000000000002", 0, 0, 0},
    {"HugeRank", "e99999999999999999999", 0, 0, 0},
};
// clang-format on

class ParseSquare : public testing::TestWithParam<SquareCase> {};

TEST_P(ParseSquare, ReadsFileAndRank) {
  const SquareCase& c = GetParam();
  // Off-board starting values: if parseSquare reported success without storing a square, the
  // comparisons below would fail, since the table expects 0 to 7.
  int file = -1, rank = -1;
  EXPECT_EQ(parseSquare(c.text, &file, &rank), c.valid);
  // For refused text only the return value is tested; what happens to the two outputs is left
  // open.
  if (c.valid) {
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(rank, c.rank);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseSquare, testing::ValuesIn(kSquareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// getMove with typed answers.

const char* const kAfterE4Fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
// Each side has a pawn one step from promotion, on a7 and h2, so this position and the next differ
// only in the side to move.
const char* const kPromotionFen = "4k3/P7/8/8/8/8/7p/4K3 w - - 0 1";
const char* const kBlackPromotionFen = "4k3/P7/8/8/8/8/7p/4K3 b - - 0 1";

// This text and the two below are matched byte for byte, leading newline included, so a change of
// wording in the console must be repeated here.
const std::string kRefusal = "\nI'm sorry, but that move is not valid";
const char* const kPromotionQuestion = "\nTo promote your pawn, please enter Q, R, B, or N:";
const char* const kNotValid = "\nThat was not a valid entry";

struct EntryCase {
  const char* name;
  const char* fen;
  char humanSide;
  // Origin and target are both read before a move is judged, so a refusal uses up two lines.
  // "z9\ne4\ne2\ne4\n" is refused once, for z9 to e4, and then e2 to e4 is taken; judging z9 alone
  // would shift the pairs and change the count.
  const char* typed;  // what the player types, lines ended by '\n'
  int returns;        // 0: the input ended first
  // Origin file and rank, then target file and rank, from zero: e2 to e4 is {4, 1, 4, 3}. Not
  // looked at when returns is 0.
  std::array<int, 4> squares;
  // 'X' for a move that doesn't promote, otherwise the piece letter in lower case whichever case
  // was typed: "B" gives 'b'.
  char promotion;
  // A wrong letter repeats only the promotion question, not the whole entry: "x" then "N" makes
  // two questions, one invalid letter and no refusal.
  int refusals, promotionQuestions, invalidLetters;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const EntryCase kEntryCases[] = {
    {"Plain", kInitialFen, 'W', "e2\ne4\n", 1, {4, 1, 4, 3}, 'X', 0, 0, 0},
    {"UpperCase", kInitialFen, 'W', "E2\nE4\n", 1, {4, 1, 4, 3}, 'X', 0, 0, 0},
    {"WindowsLineEnds", kInitialFen, 'W', "g1\r\nf3\r\n", 1, {6, 0, 5, 2}, 'X', 0, 0, 0},
    {"NoSuchMoveThenMove", kInitialFen, 'W', "e2\ne5\ne2\ne4\n", 1, {4, 1, 4, 3}, 'X', 1, 0, 0},
    {"OffTheBoardThenMove", kInitialFen, 'W', "z9\ne4\ne2\ne4\n", 1, {4, 1, 4, 3}, 'X', 1, 0, 0},
    {"NoSquareAtAll", kInitialFen, 'W', "\nhello\nd2\nd4\n", 1, {3, 1, 3, 3}, 'X', 1, 0, 0},
    {"EmptyOrigin", kInitialFen, 'W', "e4\ne5\nd2\nd3\n", 1, {3, 1, 3, 2}, 'X', 1, 0, 0},
    {"OpponentsPiece", kInitialFen, 'W', "e7\ne5\ne2\ne4\n", 1, {4, 1, 4, 3}, 'X', 1, 0, 0},
    {"OwnPieceOnTarget", kInitialFen, 'W', "d1\nd2\nb1\nc3\n", 1, {1, 0, 2, 2}, 'X', 1, 0, 0},
    {"BlackPlayer", kAfterE4Fen, 'B', "e7\ne5\n", 1, {4, 6, 4, 4}, 'X', 0, 0, 0},
    {"BlackPlayerMovingWhite", kAfterE4Fen, 'B', "d2\nd4\nc7\nc5\n", 1, {2, 6, 2, 4}, 'X', 1, 0, 0},
    {"PromotionXThenN", kPromotionFen, 'W', "a7\na8\nx\nN\n", 1, {0, 6, 0, 7}, 'n', 0, 2, 1},
    {"PromotionLowerR", kPromotionFen, 'W', "a7\na8\nr\n", 1, {0, 6, 0, 7}, 'r', 0, 1, 0},
    {"PromotionUpperB", kPromotionFen, 'W', "a7\na8\nB\n", 1, {0, 6, 0, 7}, 'b', 0, 1, 0},
    {"PromotionEmptyThenQ", kPromotionFen, 'W', "a7\na8\n\nq\n", 1, {0, 6, 0, 7}, 'q', 0, 2, 1},
    {"BlackPromotion", kBlackPromotionFen, 'B', "h2\nh1\nn\n", 1, {7, 1, 7, 0}, 'n', 0, 1, 0},
    {"EndAtOrigin", kInitialFen, 'W', "", 0, {}, 0, 0, 0, 0},
    {"EndAtTarget", kInitialFen, 'W', "e2\n", 0, {}, 0, 0, 0, 0},
    {"EndAfterRefusal", kInitialFen, 'W', "e2\ne5\n", 0, {}, 0, 1, 0, 0},
    {"EndAtPromotion", kPromotionFen, 'W', "a7\na8\nx\n", 0, {}, 0, 0, 2, 1},
    // The last line may come without its line end.
    {"LastLineWithoutLineEnd", kInitialFen, 'W', "e2\ne4", 1, {4, 1, 4, 3}, 'X', 0, 0, 0},
};
// clang-format on

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character after each match, so overlapping matches would count too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class GetMove : public testing::TestWithParam<EntryCase> {};

TEST_P(GetMove, AsksUntilALegalMove) {
  const EntryCase& c = GetParam();
  testing_support::setup s = setupFromFen(c.fen);
  // The explicit length copies all 64 squares without relying on a terminating zero.
  const std::string boardBefore(s.board, 64);
  // The queue holds a megabyte: never on the stack.
  auto input = std::make_unique<inputText>();
  clearInput(input.get());
  appendInput(input.get(), c.typed, static_cast<int>(std::strlen(c.typed)));
  // Lines already queued are still served after this mark; getMove returns 0 only when a question
  // finds none left.
  input->ended = 1;  // nothing comes from standard input

  move chosen{};
  // Neither of the two expected results, so a value that was never assigned can't pass.
  int result = -1;
  const std::string printed =
      captureOutput([&] { result = getMove(s.board, s.lastMove, "Bob", c.humanSide, input.get(), &chosen); });
  EXPECT_EQ(result, c.returns);
  if (c.returns) {
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array<int, 4>{chosen.fromFile, chosen.fromRank, chosen.toFile, chosen.toRank}), c.squares);
    EXPECT_EQ(chosen.promotion, c.promotion);
  }
  EXPECT_EQ(std::string(s.board, 64), boardBefore) << "asking never changes the board";
  EXPECT_EQ(occurrences(printed, kRefusal), c.refusals);
  EXPECT_EQ(occurrences(printed, kPromotionQuestion), c.promotionQuestions);
  EXPECT_EQ(occurrences(printed, kNotValid), c.invalidLetters);
  // With position 0, rfind can match only at the very start, so this tests a prefix. It holds even
  // for empty input: the first question is printed before the end is noticed.
  EXPECT_EQ(printed.rfind("\n\nPlease enter your move, Bob.\nPlease enter origin square (ex. e2):", 0), 0u);
  // Every refusal starts the entry over with the full prompt. In EndAfterRefusal one refusal gives
  // two prompts, the second left unanswered.
  EXPECT_EQ(occurrences(printed, "\n\nPlease enter your move, Bob.\n"), c.refusals + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetMove, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the complete output, where the table above only counts phrases, so the order and
// anything printed in between are fixed as well.
TEST(GetMoveText, RefusalShowsTheBoardAndAsksAgain) {
  testing_support::setup s = setupFromFen(kInitialFen);
  auto input = std::make_unique<inputText>();
  clearInput(input.get());
  const char typed[] = "e2\ne5\ne2\ne4\n";
  appendInput(input.get(), typed, static_cast<int>(std::strlen(typed)));
  input->ended = 1;
  move chosen{};
  const std::string printed = captureOutput([&] { getMove(s.board, s.lastMove, "Bob", 'W', input.get(), &chosen); });
  // The two questions run together because the queued answers, with their line ends, are not
  // echoed into the output.
  const std::string asked =
      "\n\nPlease enter your move, Bob.\nPlease enter origin square (ex. e2):Please enter target square (ex. e4):";
  // Rank 8 comes first, and the e-pawn still stands on e2: the refused e2 to e5 left no trace.
  const std::string board =
      "\n8  r n b q k b n r\n7  p p p p p p p p\n6  - - - - - - - -\n5  - - - - - - - -"
      "\n4  - - - - - - - -\n3  - - - - - - - -\n2  P P P P P P P P\n1  R N B Q K B N R"
      "\n\n   A B C D E F G H\n";
  EXPECT_EQ(printed, asked + kRefusal + board + asked);
}

TEST(GetMoveText, RefusalInCheckSaysCheck) {
  // The bishop on b5 checks the king on e8: Kd7 stays on its diagonal and
  // is refused, with the board and "Check!"; Ke7 is taken.
  testing_support::setup s = setupFromFen("4k3/8/8/1B6/8/8/8/4K3 b - - 0 1");
  auto input = std::make_unique<inputText>();
  clearInput(input.get());
  const char typed[] = "e8\nd7\ne8\ne7\n";
  appendInput(input.get(), typed, static_cast<int>(std::strlen(typed)));
  input->ended = 1;
  move chosen{};
  const std::string printed = captureOutput([&] { getMove(s.board, s.lastMove, "Bob", 'B', input.get(), &chosen); });
  const std::string board =
      "\n8  - - - - k - - -\n7  - - - - - - - -\n6  - - - - - - - -\n5  - B - - - - - -"
      "\n4  - - - - - - - -\n3  - - - - - - - -\n2  - - - - - - - -\n1  - - - - K - - -"
      "\n\n   A B C D E F G H\n";
  // The check notice has to come between the board and the repeated prompt; the joined string pins
  // that order.
  EXPECT_NE(printed.find(kRefusal + board + "\nCheck!\n\nPlease enter your move, Bob."), std::string::npos) << printed;
  // Once only: although the king is in check from the start, the first prompt comes without the
  // notice, and only the refusal adds it.
  EXPECT_EQ(occurrences(printed, "\nCheck!"), 1);
  // e8 to e7, the second pair typed, so the refused d7 has not lingered in the result.
  EXPECT_EQ((std::array<int, 4>{chosen.fromFile, chosen.fromRank, chosen.toFile, chosen.toRank}),
            (std::array<int, 4>{4, 7, 4, 6}));
}

}  // namespace

}  // namespace engine
