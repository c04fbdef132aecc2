// The engine: what lives for the run of the program and every mode uses —
// the transposition table its searches share, the random stream, the search
// object and its helper threads, the options' start-up values and the
// opening book in use. main makes one and hands it to the mode the first
// input chooses; tests and tools make their own.
#pragma once

#include <memory>

#include "hash/random.h"
#include "hash/transposition.h"
#include "search/search_state.h"
#include "session/book_play.h"
#include "session/options.h"

namespace engine {

class searchTeam;

// Threads a search may run on: 1 searches alone, more add helpers beside it
// over the same table.
inline constexpr int MAX_THREADS = 256;

class chessEngine {
 public:
  // Fills the Zobrist keys from a random stream seeded with `seed`, builds
  // the move vectors and gives the table its start-up size
  // (DEFAULT_TABLE_MEGABYTES, from the platform's memory), in that order;
  // the search object then draws on where the keys left the stream. The
  // program passes the time of day; tests and tools pass a constant so that
  // their runs repeat. The keys and vectors are the run's read-only tables:
  // a second engine seeded alike (tests make several) builds the same ones.
  // The options start at `defaults`.
  explicit chessEngine(unsigned seed, const optionDefaults& defaults = optionDefaults());
  ~chessEngine();
  chessEngine(const chessEngine&) = delete;
  chessEngine& operator=(const chessEngine&) = delete;

  // The table the searches share, sized by the Hash option and the xboard
  // memory command.
  transpositionTable& table() { return table_; }

  // The search object; it searches over table().
  searchState& search() { return *search_; }

  // The random stream as the keys left it, for further search objects.
  const randomSource& random() const { return random_; }

  // Threads the searches use, from 1 to MAX_THREADS. Only between searches.
  void setThreads(int threads);
  int threads() const;

  // The value each option starts at: its row's default unless the command
  // line gave another.
  const optionDefaults& defaults() const { return defaults_; }

  // The opening book the options last asked for.
  bookInUse& book() { return book_; }

 private:
  transpositionTable table_;
  randomSource random_;
  std::unique_ptr<searchState> search_;
  std::unique_ptr<searchTeam> team_;  // the search's helpers: Threads less one
  const optionDefaults defaults_;
  bookInUse book_;
};

}  // namespace engine
