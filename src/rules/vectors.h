// Move vectors: for every piece kind and square, the linked list of moves the
// piece could make on an empty board, as single steps and rays ordered
// outward. Built once at start-up by buildMoveVectors(); read-only after.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct moveVector {
  int count;              // entries used, 1..7
  int coordinates[7][4];  // fromFile, fromRank, toFile, toRank; nearest square first
  moveVector* next;       // next node of the same list, null in the last
};

// A square as the builders take it.
struct square {
  int file, rank;
};

// Kinds: 0 'p', 1 'P', 2 knight, 3 bishop, 4 rook, 5 queen, 6 king.
using vectorTable = std::array<std::array<const moveVector*, 64>, 7>;
extern const vectorTable& mastervectorlist;   // [kind][file * 8 + rank] move lists
extern const vectorTable& capturevectorlist;  // [kind][file * 8 + rank] attack lists

// Every square the move lists of a kind and square reach on an empty
// board, as bits by square (file * 8 + rank). A piece with no other piece on
// any of them has no capture.
using reachTable = std::array<std::array<std::uint64_t, 64>, 7>;
extern const reachTable& vectorreach;  // [kind][file * 8 + rank]

// The same for one node of those lists, a single step or a ray.
std::uint64_t nodeReach(const moveVector* node);

// The only writer of these tables. Nodes come from one block that is never freed.
void buildMoveVectors();

// List heads by piece character; null for anything that is no piece letter.
const moveVector* getMoveVector(char piece, int file, int rank);
const moveVector* getMoveVectorCapture(char piece, int file, int rank);

// Vector kind of a piece letter, -1 for anything else.
int vectorKind(char piece);

// The builders, exposed for the tests of their geometry.
void addCoordinatesToRay(moveVector* node, square from, square to);
moveVector* addVectorToRootVector(moveVector* node, moveVector* list);
int targetInbounds(square target);
moveVector* buildSingleSquare(moveVector* list, square from, int fileStep, int rankStep);
moveVector* buildSingleRay(moveVector* list, square from, int fileStep, int rankStep);
moveVector* buildVectorP(square from);
moveVector* buildVectorp(square from);
moveVector* buildVectorCaptureP(square from);
moveVector* buildVectorCapturep(square from);
moveVector* buildVectorKNight(square from);
moveVector* buildVectorBishop(square from);
moveVector* buildVectorRook(square from);
moveVector* buildVectorQueen(square from);
moveVector* buildVectorKing(square from);
moveVector* buildVectorCaptureKing(square from);

}  // namespace engine
