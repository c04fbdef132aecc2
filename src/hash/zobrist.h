// Zobrist keys: one random key per piece kind, colour and square, one for
// Black to move, one per castling right. fillZobrist() writes them once at
// start-up; read-only after.
#pragma once

#include <array>
#include <cstdint>

#include "hash/random.h"
#include "state/records.h"

namespace engine {

// [kind * 128 + colour * 64 + square]; kind pawn 0 .. king 5, colour 0 white.
extern const std::array<std::uint64_t, 768>& zobrist;
extern const std::uint64_t& zobristColor;                  // XORed in when Black is to move
extern const std::array<std::uint64_t, 4>& zobristCastle;  // per castle[] right held

// Five draws spread over the 64 bits.
std::uint64_t rand64(randomSource& random);
// 0 when `key` equals any stored key (unfilled entries are 0), else 1.
int isZobristUnique(std::uint64_t key);
std::uint64_t getUniqueZobrist(randomSource& random);
// The only writer of the three tables; draws from `random`, seeded by the caller.
void fillZobrist(randomSource& random);

// Key of `piece` on (file, rank); 0 for anything that is no piece letter.
std::uint64_t getZobrist(char piece, int file, int rank);

// Key of the position from scratch; `side` is the side to move, 'W' or 'B'.
std::uint64_t generateHashKey(const char* board, move lastMove, char side);

// Key after `record`, from the key before it.
std::uint64_t modifyHashKey(std::uint64_t hashKey, move record);

}  // namespace engine
