// Fixtures shared by the test executables: positions from FEN, moves from
// coordinate text, printed output captured as text.
#pragma once

#include <string>

#include "session/input_queue.h"
#include "state/material.h"
#include "state/records.h"

namespace engine::testing_support {

inline constexpr const char* kInitialFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A position as the front end holds it.
struct setup {
  char board[64];
  move lastMove;
  char side;  // side to move, 'W' or 'B'
};

// The position of `fen` as written (readFen and lastMoveOf), without the
// checks of setUpPosition: fixtures may hold positions no game reaches.
// A malformed FEN fails the test.
setup setupFromFen(const std::string& fen);

// The position of `fen` set up as a client's is (setUpPosition, castling
// rights read the way of shuffled back ranks), with its castling layout.
// A refused FEN fails the test.
setup setupShuffled(const std::string& fen);

// Plays the space-separated moves ("e2e4 e7e5") in turn, as the game would.
void playMoves(setup& s, const std::string& moves);

// "e2e4" (optionally with a promotion letter) -> makeMove in `s`.
move moveFromText(const std::string& text, const setup& s);

// A quiet knight move record that tells moves apart by their squares alone.
move squareMove(int fromFile, int fromRank, int toFile, int toRank);

// The board as 64 characters, for comparisons with readable failures.
std::string boardText(const char* board);

// The initial position in boardText's order: file a first, each file from
// rank 1 up to rank 8.
inline constexpr const char* kInitialFiles =
    "RP----pr"
    "NP----pn"
    "BP----pb"
    "QP----pq"
    "KP----pk"
    "BP----pb"
    "NP----pn"
    "RP----pr";

// buildEvalData plus the king squares, as the search driver builds it.
evalData fullEvalData(const char* board);

// Everything printed to stdout while `body` runs.
template <typename Body>
std::string captureOutput(Body body);

// Fields of evalData as text, for readable comparisons.
std::string evalText(const evalData& data);

// An inputReader for searches and command loops under test: nothing ever
// arrives, and a read that would wait meets the end of input. Whatever the
// process's standard input is (a terminal, /dev/null, a pipe left open),
// only what the test queues is read.
int noMoreInput(inputText* queue, int wait);

}  // namespace engine::testing_support

#include "support/setup_capture.h"
