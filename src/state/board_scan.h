// Finding squares by their letters, sixteen squares at a time where the
// machine allows: the move walks and the king searches ask on every node.
#pragma once

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// The squares whose characters fall in [first, first + span), as bits by
// square index (file * 8 + rank).
inline std::uint64_t squaresInRange(const char* board, unsigned char first, unsigned char span) {
  if (span == 0) return 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(static_cast<char>(first));
  const __m128i last = _mm_set1_epi8(static_cast<char>(span - 1));
  std::uint64_t squares = 0;
  for (int chunk = 0; chunk < 4; ++chunk) {
    const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 16 * chunk));
    const __m128i offset = _mm_sub_epi8(letters, low);
    const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(offset, last), offset);
    squares |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(inside))) << (16 * chunk);
  }
  return squares;
#else
  std::uint64_t squares = 0;
  for (int square = 0; square < 64; ++square) {
    squares |= static_cast<std::uint64_t>(static_cast<unsigned char>(board[square] - first) < span) << square;
  }
  return squares;
#endif
}

// The squares holding exactly the character `c`.
inline std::uint64_t squaresWith(const char* board, char c) {
  return squaresInRange(board, static_cast<unsigned char>(c), 1);
}

}  // namespace engine
