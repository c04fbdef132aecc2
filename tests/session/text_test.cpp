// The front ends' text layer: words between each protocol's blanks, the
// number readers with their rules, and the move writer.
#include "session/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "state/make_move.h"
#include "support/setup.h"

namespace engine {
namespace {

using testing_support::captureOutput;
using testing_support::setup;
using testing_support::setupFromFen;

// ---- Words.

struct WordsCase {
  const char* name;
  const char* text;
  // The set of characters that separate words, which differs by protocol. A tab splits under
  // UCI_BLANKS but not under XBOARD_BLANKS, so "level\t40" stays one word there.
  const char* blanks;
  // Empty when the text holds nothing but blanks, or nothing at all.
  std::vector<std::string> words;
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const WordsCase kWordsCases[] = {
    {"UciTabsAndSpaces", " go\tdepth  3 \r", UCI_BLANKS, {"go", "depth", "3"}},
    {"UciFormFeedAndVerticalTab", "a\fb\vc", UCI_BLANKS, {"a", "b", "c"}},
    {"UciLineEndIsNoBlank", "a\nb", UCI_BLANKS, {"a\nb"}},
    {"XboardTabIsPartOfAWord", "level\t40 5 0\n", XBOARD_BLANKS, {"level\t40", "5", "0"}},
    {"FenFieldsAcrossAnyWhitespace", "8/8 w\t-\r\n- 0", FEN_BLANKS, {"8/8", "w", "-", "-", "0"}},
    {"OnlyBlanks", " \t ", UCI_BLANKS, {}},
    {"Empty", "", FEN_BLANKS, {}},
};
// clang-format on

class Words : public testing::TestWithParam<WordsCase> {};

TEST_P(Words, NextWordTakesThemInTurn) {
  const WordsCase& c = GetParam();
  const char* cursor = c.text;
  std::vector<std::string> words;
  // nextWord moves the cursor past the word it returns, and an empty word marks the end. The call
  // that returns it also skips trailing blanks, such as the " \r" after "3", which is why the
  // cursor can be expected on the terminator afterwards.
  for (std::string word = nextWord(&cursor, c.blanks); !word.empty(); word = nextWord(&cursor, c.blanks)) {
    words.push_back(word);
  }
  EXPECT_EQ(words, c.words);
  EXPECT_EQ(*cursor, '\0') << "the cursor stops at the end";
}

INSTANTIATE_TEST_SUITE_P(Cases, Words, testing::ValuesIn(kWordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs of blanks between words count as one, so word 2 of "level  40   5 0" is "5". A blank at the
// very start is different: word 0 of " level 40" is empty.
TEST(NthWord, CountsWordsFromTheFirstAndCutsToTheBuffer) {
  const struct {
    const char* text;
    int n;
    // Includes the terminator: with 5, "123456789" is cut to "1234".
    int capacity;
    const char* word;
  } cases[] = {
      {"level 40 5 0\n", 0, 64, "level"}, {"level 40 5 0\n", 3, 64, "0"},
      {"level  40   5 0\n", 2, 64, "5"},  {"level 40\n", 2, 64, ""},
      {"level\t40 5 0\n", 1, 64, "5"},    {" level 40\n", 0, 64, ""},
      {"st 123456789\n", 1, 5, "1234"},   {"", 1, 64, ""},
  };
  for (const auto& c : cases) {
    // Left uninitialised, so the cases that expect "" also show that nthWord writes a terminator
    // when the line has too few words.
    char word[64];
    nthWord(c.text, c.n, XBOARD_BLANKS, word, c.capacity);
    EXPECT_STREQ(word, c.word) << '"' << c.text << "\" word " << c.n;
  }
}

// A match needs the text's first word to end where the given word ends, at a blank or at the end
// of the text. A longer word ("goxyz") and a shorter one ("g") both fail against "go".
TEST(WordIs, WholeWordsOnly) {
  EXPECT_EQ(wordIs("go depth 3", "go", UCI_BLANKS), 1);
  EXPECT_EQ(wordIs("goxyz", "go", UCI_BLANKS), 0);
  EXPECT_EQ(wordIs("g", "go", UCI_BLANKS), 0);
  EXPECT_EQ(wordIs("quit\t", "quit", UCI_BLANKS), 1);
  EXPECT_EQ(wordLength("Error here", COMMAND_WORD_BLANKS), 5);
  EXPECT_EQ(wordLength("a\tb", COMMAND_WORD_BLANKS), 1);
}

// Case is ignored but length is not: a trailing blank makes "Hash " a different name.
TEST(EqualsIgnoringCase, LettersOnly) {
  EXPECT_EQ(equalsIgnoringCase("move OVERHEAD", "Move Overhead"), 1);
  EXPECT_EQ(equalsIgnoringCase("Hash", "Hash "), 0);
  EXPECT_EQ(equalsIgnoringCase("", ""), 1);
  EXPECT_EQ(equalsIgnoringCase("Hasj", "Hash"), 0);
}

// Bytes outside printable ASCII each become '?', and text beyond 80 characters is cut there and
// marked with "...", so 100 letters come back as 83 characters.
TEST(Echo, PrintableAndShort) {
  EXPECT_EQ(echo("e2e4"), "e2e4");
  EXPECT_EQ(echo(std::string("a\x01\x7f\xff", 4)), "a???");
  EXPECT_EQ(echo(std::string(100, 'x')), std::string(80, 'x') + "...");
}

// ---- xboard's numbers: every digit of the line, joined, saturating.

struct NumberCase {
  const char* name;
  const char* line;
  // Digits are joined whatever stands between them, so "st 1 5" gives 15 and "time 12:34" gives
  // 1234. A line without digits gives 0, and a minus sign is skipped like any other character.
  int number;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const NumberCase kNumberCases[] = {
    {"Plain", "ping 7\n", 7},
    {"NoDigits", "ping\n", 0},
    {"DigitsJoinedAcrossSpaces", "st 1 5\n", 15},
    {"DigitsJoinedAcrossLetters", "a1b2c3", 123},
    {"ColonJoined", "time 12:34\n", 1234},
    {"LeadingZeros", "sd 0007\n", 7},
    {"Largest", "2147483647", INT_MAX},
    {"OneMoreSaturates", "2147483648", INT_MAX},
    {"FarTooLongSaturates", "sd 99999999999999999999999999", INT_MAX},
    {"MinusIgnored", "time -5\n", 5},
};
// clang-format on

class LineNumber : public testing::TestWithParam<NumberCase> {};

// 2147483647 must come through exactly and 2147483648 must stop at INT_MAX, so the overflow test
// has to happen before a digit is added, not after.
TEST_P(LineNumber, JoinsDigits) { EXPECT_EQ(lineNumber(GetParam().line), GetParam().number); }

INSTANTIATE_TEST_SUITE_P(Cases, LineNumber, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- xboard's time values.

TEST(TimeValue, SecondsMinutesAndFractions) {
  const struct {
    const char* word;
    // Milliseconds in one whole unit: 60000 reads a plain number as minutes, 1000 as seconds. A
    // colon overrides it: "2:30" with unit 1000 is 150 seconds, not 2.5.
    long long unit;
    // Fractions scale with the unit, so "1.25" minutes is 75000. What falls below a millisecond is
    // dropped: "0.1234" seconds gives 123.
    long long milliseconds;
  } cases[] = {
      {"5", 60000, 300000}, {"0:30", 60000, 30000}, {"2:30", 1000, 150000}, {"0.5", 1000, 500},
      {"0.1", 1000, 100},   {"1.25", 60000, 75000}, {"0.1234", 1000, 123},  {"", 1000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(timeValue(c.word, c.unit), c.milliseconds) << c.word;
}

// ---- UCI's numbers: the whole word one signed decimal.

TEST(ReadDecimal, WholeWordOrNothing) {
  const struct {
    const char* word;
    // 1 if the word was read, 0 if refused. A leading blank is accepted but a trailing one is not,
    // and a number too large for long long is refused, where lineNumber would saturate.
    int read;
    long long value;
  } cases[] = {
      {"64", 1, 64}, {"-3", 1, -3}, {"+7", 1, 7}, {" 5", 1, 5}, {"", 0, 0},
      {" ", 0, 0},   {"5x", 0, 0},  {"x", 0, 0},  {"5 ", 0, 0}, {"99999999999999999999", 0, 0},
  };
  for (const auto& c : cases) {
    // No case expects -99, so finding it afterwards shows that a refused word left the caller's
    // value alone.
    long long value = -99;
    EXPECT_EQ(readDecimal(c.word, &value), c.read) << '"' << c.word << '"';
    EXPECT_EQ(value, c.read ? c.value : -99) << '"' << c.word << '"';
  }
}

// Returns how many digits were passed over, including leading zeros and those beyond saturation:
// 23 nines return 23 while the value stops at INT_MAX. The count tells "no digits" apart from a
// real 0, and unlike readDecimal the value is set to 0 when there are none.
TEST(LeadingDigits, CountsThemAndSaturates) {
  long long value = -1;
  EXPECT_EQ(leadingDigits("42x 1", &value), 2);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(leadingDigits("x42", &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(leadingDigits("99999999999999999999999", &value), 23);
  EXPECT_EQ(value, INT_MAX);
  EXPECT_EQ(leadingDigits("0000000001", &value), 10);
  EXPECT_EQ(value, 1);
}

TEST(ParseDepth, OneToSixtyFour) {
  const struct {
    const char* text;
    // 0 can stand for a refusal because depth 0 is itself out of range.
    int depth;  // 0: refused
  } cases[] = {{"1", 1}, {"64", 64}, {"6", 6}, {"0", 0}, {"65", 0}, {"-1", 0}, {"3x", 0}, {"", 0}, {"x", 0}};
  for (const auto& c : cases) {
    // Lies outside 1 to 64, so it can't be mistaken for a parsed depth; a refusal must leave it in
    // place.
    int depth = -5;
    EXPECT_EQ(parseDepth(c.text, &depth), c.depth ? 1 : 0) << c.text;
    EXPECT_EQ(depth, c.depth ? c.depth : -5) << c.text;
  }
}

// ---- Move text.

TEST(MoveText, CoordinatesWithThePromotionWhenAsked) {
  const struct {
    const char* fen;
    // Without a fifth letter a pawn reaching the last rank becomes a queen, so "a7a8" is expected
    // back as "a7a8q".
    const char* move;  // as makeMove gets it; a fifth letter names the promotion
    // The promotion letter is lower case for both colours, and castling is written as the king's
    // own step, "e1g1".
    const char* withPromotion;
    const char* withoutPromotion;
  } cases[] = {
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", "a7a8q", "a7a8"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a7a8n", "a7a8"},
      {"4k3/8/8/8/8/8/7p/4K3 b - - 0 1", "h2h1r", "h2h1r", "h2h1"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "e1g1", "e1g1"},
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "a2a4", "a2a4", "a2a4"},
  };
  for (const auto& c : cases) {
    // The text alone doesn't make a record: moveFromText also needs the position the move is
    // played in.
    const auto s = setupFromFen(c.fen);
    const move record = testing_support::moveFromText(c.move, s);
    EXPECT_EQ(moveText(record, WITH_PROMOTION), c.withPromotion) << c.move;
    EXPECT_EQ(moveText(record, WITHOUT_PROMOTION), c.withoutPromotion) << c.move;
  }
}

// An error message is written for each file outside a to h, and a blank takes the place of its
// letter. Ranks are printed one higher than stored, without a range check, so -49 appears as -48.
// In the second text the from square is valid and gives "e1" after a single message.
TEST(MoveText, FilesOffTheBoardAreNamedAndLeftBlank) {
  move offBoard{};
  offBoard.fromFile = 8;
  offBoard.fromRank = 0;
  offBoard.toFile = 8;
  offBoard.toRank = 1;
  EXPECT_EQ(moveText(offBoard, WITH_PROMOTION), "Error: cannot print invalid moveError: cannot print invalid move 1 2");
  offBoard.fromFile = 4;
  offBoard.toRank = -49;
  EXPECT_EQ(moveText(offBoard, WITHOUT_PROMOTION), "Error: cannot print invalid movee1 -48");
  char text[MOVE_TEXT_SIZE];
  offBoard.fromFile = -97;
  // The rank is printed as INT_MIN + 2, or -2147483646, which takes 11 characters. With both files
  // off the board as well, two messages, two blanks and two such ranks have to fit in the buffer.
  offBoard.fromRank = INT_MIN + 1;
  offBoard.toRank = INT_MIN + 1;
  EXPECT_LT(writeMove(text, offBoard, WITH_PROMOTION), MOVE_TEXT_SIZE) << "the longest text fits";
}

// ---------------------------------------------------------------------------
// Boards as the console prints them.

struct BoardTextCase {
  const char* name;
  const char* fen;
  // The whole output, from the newline before rank 8 to the one after the file letters, so a
  // change in spacing fails too.
  const char* text;
};
void PrintTo(const BoardTextCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const BoardTextCase kBoardTextCases[] = {
    {"InitialPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "\n8  r n b q k b n r"
     "\n7  p p p p p p p p"
     "\n6  - - - - - - - -"
     "\n5  - - - - - - - -"
     "\n4  - - - - - - - -"
     "\n3  - - - - - - - -"
     "\n2  P P P P P P P P"
     "\n1  R N B Q K B N R"
     "\n\n   A B C D E F G H\n"},
    // Kings in opposite corners off the long diagonal: a board printed with
    // files and ranks swapped would show them elsewhere.
    {"KingsOnA8AndH1", "k7/8/8/8/8/8/8/7K w - - 0 1",
     "\n8  k - - - - - - -"
     "\n7  - - - - - - - -"
     "\n6  - - - - - - - -"
     "\n5  - - - - - - - -"
     "\n4  - - - - - - - -"
     "\n3  - - - - - - - -"
     "\n2  - - - - - - - -"
     "\n1  - - - - - - - K"
     "\n\n   A B C D E F G H\n"},
    {"PiecesOnScatteredSquares", "8/2p5/8/1N6/8/6q1/8/4K2k b - - 0 1",
     "\n8  - - - - - - - -"
     "\n7  - - p - - - - -"
     "\n6  - - - - - - - -"
     "\n5  - N - - - - - -"
     "\n4  - - - - - - - -"
     "\n3  - - - - - - q -"
     "\n2  - - - - - - - -"
     "\n1  - - - - K - - k"
     "\n\n   A B C D E F G H\n"},
};
// clang-format on

class PrintBoard : public testing::TestWithParam<BoardTextCase> {};

// The board is stored file by file but printed rank by rank, so a printed row gathers squares
// eight apart: the top row takes indices 7 (a8), 15 (b8) and so on up to 63 (h8).
TEST_P(PrintBoard, PrintsRankEightFirstWithFileLetters) {
  const BoardTextCase& c = GetParam();
  const setup s = setupFromFen(c.fen);
  // printBoard writes to the output instead of returning text, so the call is wrapped in a lambda
  // for captureOutput to run and collect.
  EXPECT_EQ(captureOutput([&] { printBoard(s.board); }), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintBoard, testing::ValuesIn(kBoardTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The search's diagnostics in the words interfaces have always shown.

TEST(NoticeText, NamesWhatWentWrongAndWhere) {
  // The ply is part of the text for an illegal table move, but the mate detection notice leaves it
  // out: its 4 appears nowhere. The wording, down to the two spaces before "Ply", is compared
  // exactly.
  EXPECT_EQ(noticeText({NOTICE_ILLEGAL_TABLE_MOVE, 1}), "Illegal Move found in Hash!  Ply: 1");
  EXPECT_EQ(noticeText({NOTICE_ILLEGAL_TABLE_MOVE, 7}), "Illegal Move found in Hash!  Ply: 7");
  EXPECT_EQ(noticeText({NOTICE_MATE_DETECTION, 4}), "Check minimax mate detection");
}

}  // namespace
}  // namespace engine
