// Building the move vectors. All nodes come from one static block, in the
// order the lists are built, so that walking a list stays within a few cache lines.
#include "rules/vectors.h"

#include <cassert>

namespace engine {

namespace {

// Per square at most 40 move-list nodes and 36 attack-list nodes.
constexpr int NODE_CAPACITY = 64 * 76;
moveVector nodePool[NODE_CAPACITY];
// Index of the next free node. It only moves forward during a build, so nodes sit in the pool in
// the order they were requested.
int nodesUsed = 0;
// The target squares of each node of the pool, as bits, by its place there.
std::uint64_t nodeTargets[NODE_CAPACITY];

// The next node of the pool. The tables are the same on every run, and the
// vector tests build them whole, so the capacity is known to suffice.
moveVector* allocMoveVector() {
  assert(nodesUsed < NODE_CAPACITY);
  moveVector* node = &nodePool[nodesUsed++];
  // The pool is reused when the tables are built again, so count and link are reset here;
  // otherwise a node would keep entries and a successor from the earlier build.
  node->count = 0;
  node->next = nullptr;
  return node;
}

// Until buildMoveVectors() has run, every list head is null and every reach is 0.
vectorTable masterStorage{};
vectorTable captureStorage{};
reachTable reachStorage{};

// King and queen share these eight directions. Their order is the order of the nodes in a list,
// here alternating straight and diagonal steps.
constexpr int kingSteps[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
constexpr int rookSteps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
constexpr int bishopSteps[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
constexpr int knightSteps[8][2] = {{-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}, {2, -1}, {1, -2}};

// With forward 1 for 'P' and -1 for 'p', one routine serves both colours. A pawn on rank 0 or 7
// gets no list, which also keeps the single push below on the board.
moveVector* pawnList(square from, int forward, int captureOnly) {
  if (from.rank == 0 || from.rank == 7) return nullptr;
  moveVector* list = nullptr;
  if (!captureOnly) {
    moveVector* push = allocMoveVector();
    addCoordinatesToRay(push, from, {from.file, from.rank + forward});
    const int startRank = forward > 0 ? 1 : 6;
    // The double step joins the single step's node, nearest square first, like a ray: a 'P' on
    // rank 1 gets ranks 2 and 3 in one node, a 'p' on rank 6 gets 5 and 4.
    if (from.rank == startRank) addCoordinatesToRay(push, from, {from.file, from.rank + 2 * forward});
    list = addVectorToRootVector(push, list);
  }
  // Each diagonal gets a node of its own, because one is no obstacle to the other. On file 0 or 7
  // only one of them exists.
  list = buildSingleSquare(list, from, -1, forward);
  return buildSingleSquare(list, from, 1, forward);
}

}  // namespace

// Other files read the tables through these const references; the storage behind them is writable
// only in this file.
const vectorTable& mastervectorlist = masterStorage;
const vectorTable& capturevectorlist = captureStorage;
const reachTable& vectorreach = reachStorage;

// The pointer difference is the node's place in the pool, so the node must come from nodePool; a
// moveVector made elsewhere has no entry.
std::uint64_t nodeReach(const moveVector* node) { return nodeTargets[node - nodePool]; }

// Nothing here checks for room: a node holds seven entries, and the caller must not add an eighth.
void addCoordinatesToRay(moveVector* node, square from, square to) {
  int* entry = node->coordinates[node->count++];
  entry[0] = from.file;
  entry[1] = from.rank;
  entry[2] = to.file;
  entry[3] = to.rank;
}

// Appends at the tail, so a list keeps the order in which it was built. An empty list makes the
// node the new head, which is why callers must take the returned pointer.
moveVector* addVectorToRootVector(moveVector* node, moveVector* list) {
  if (!list) return node;
  moveVector* last = list;
  while (last->next) last = last->next;
  last->next = node;
  return list;
}

int targetInbounds(square target) {
  return target.file >= 0 && target.file <= 7 && target.rank >= 0 && target.rank <= 7;
}

moveVector* buildSingleSquare(moveVector* list, square from, int fileStep, int rankStep) {
  const square target{from.file + fileStep, from.rank + rankStep};
  // Testing before allocating means no node is left empty: a step off the board returns the list
  // unchanged.
  if (!targetInbounds(target)) return list;
  moveVector* node = allocMoveVector();
  addCoordinatesToRay(node, from, target);
  return addVectorToRootVector(node, list);
}

moveVector* buildSingleRay(moveVector* list, square from, int fileStep, int rankStep) {
  square target{from.file + fileStep, from.rank + rankStep};
  if (!targetInbounds(target)) return list;
  moveVector* node = allocMoveVector();
  // The origin is not included, so a ray has at most seven targets, exactly filling a node: from
  // file 0, rank 0 with step (0, 1) it holds ranks 1 to 7.
  for (; targetInbounds(target); target = {target.file + fileStep, target.rank + rankStep}) {
    addCoordinatesToRay(node, from, target);
  }
  return addVectorToRootVector(node, list);
}

moveVector* buildVectorP(square from) { return pawnList(from, 1, 0); }
moveVector* buildVectorp(square from) { return pawnList(from, -1, 0); }
moveVector* buildVectorCaptureP(square from) { return pawnList(from, 1, 1); }
moveVector* buildVectorCapturep(square from) { return pawnList(from, -1, 1); }

moveVector* buildVectorKNight(square from) {
  moveVector* list = nullptr;
  for (const auto& step : knightSteps) list = buildSingleSquare(list, from, step[0], step[1]);
  return list;
}

moveVector* buildVectorBishop(square from) {
  moveVector* list = nullptr;
  for (const auto& step : bishopSteps) list = buildSingleRay(list, from, step[0], step[1]);
  return list;
}

moveVector* buildVectorRook(square from) {
  moveVector* list = nullptr;
  for (const auto& step : rookSteps) list = buildSingleRay(list, from, step[0], step[1]);
  return list;
}

moveVector* buildVectorQueen(square from) {
  moveVector* list = nullptr;
  for (const auto& step : kingSteps) list = buildSingleRay(list, from, step[0], step[1]);
  return list;
}

moveVector* buildVectorCaptureKing(square from) {
  moveVector* list = nullptr;
  for (const auto& step : kingSteps) list = buildSingleSquare(list, from, step[0], step[1]);
  return list;
}

moveVector* buildVectorKing(square from) {
  moveVector* list = buildVectorCaptureKing(from);
  // Castling steps from e1 and e8, whatever the colour of the king there.
  if (from.file == 4 && (from.rank == 0 || from.rank == 7)) {
    // Only the move list gets these two-file steps, to files 2 and 6; castling captures nothing,
    // so the attack list goes without them.
    list = buildSingleSquare(list, from, -2, 0);
    list = buildSingleSquare(list, from, 2, 0);
  }
  return list;
}

void buildMoveVectors() {
  // A new build overwrites the pool from its start, so list pointers obtained before it must not
  // be used across it.
  nodesUsed = 0;
  for (auto& kind : masterStorage) kind.fill(nullptr);
  for (auto& kind : captureStorage) kind.fill(nullptr);
  for (int file = 0; file < 8; ++file) {
    for (int rank = 0; rank < 8; ++rank) {
      const square from{file, rank};
      const int index = file * 8 + rank;
      // The first index must agree with vectorKind(), which the lookups use to find these rows.
      masterStorage[0][index] = buildVectorp(from);
      masterStorage[1][index] = buildVectorP(from);
      masterStorage[2][index] = buildVectorKNight(from);
      masterStorage[3][index] = buildVectorBishop(from);
      masterStorage[4][index] = buildVectorRook(from);
      masterStorage[5][index] = buildVectorQueen(from);
      masterStorage[6][index] = buildVectorKing(from);
      captureStorage[0][index] = buildVectorCapturep(from);
      captureStorage[1][index] = buildVectorCaptureP(from);
      captureStorage[2][index] = buildVectorKNight(from);
      captureStorage[3][index] = buildVectorBishop(from);
      captureStorage[4][index] = buildVectorRook(from);
      captureStorage[5][index] = buildVectorQueen(from);
      captureStorage[6][index] = buildVectorCaptureKing(from);
    }
  }
  // Runs once all lists are complete, over the nodes in use, and keeps each mask at the same index
  // as its node.
  for (int n = 0; n < nodesUsed; ++n) {
    nodeTargets[n] = 0;
    for (int i = 0; i < nodePool[n].count; ++i) {
      // The one is widened to 64 bits before the shift because squares run up to 63: file 4, rank
      // 3 sets bit 35.
      nodeTargets[n] |= std::uint64_t{1} << (nodePool[n].coordinates[i][2] * 8 + nodePool[n].coordinates[i][3]);
    }
  }
  for (int kind = 0; kind < 7; ++kind) {
    for (int index = 0; index < 64; ++index) {
      std::uint64_t reach = 0;
      // Needs the node masks from the loop above. It walks the move lists, so a pawn's reach holds
      // its pushes as well as its diagonals, and a king's on e1 or e8 the castling squares.
      for (const moveVector* node = masterStorage[kind][index]; node; node = node->next) reach |= nodeReach(node);
      reachStorage[kind][index] = reach;
    }
  }
}

// Colour matters only for pawns, whose direction differs; the other pieces share one kind for both
// cases of the letter.
int vectorKind(char piece) {
  switch (piece) {
    case 'p': return 0;
    case 'P': return 1;
    case 'N':
    case 'n': return 2;
    case 'B':
    case 'b': return 3;
    case 'R':
    case 'r': return 4;
    case 'Q':
    case 'q': return 5;
    case 'K':
    case 'k': return 6;
    default: return -1;
  }
}

const moveVector* getMoveVector(char piece, int file, int rank) {
  const int kind = vectorKind(piece);
  // The kind is tested before it is used as an index. File and rank are not tested and must be 0
  // to 7. Null can also mean a pawn on rank 0 or 7.
  return kind < 0 ? nullptr : mastervectorlist[kind][file * 8 + rank];
}

const moveVector* getMoveVectorCapture(char piece, int file, int rank) {
  const int kind = vectorKind(piece);
  return kind < 0 ? nullptr : capturevectorlist[kind][file * 8 + rank];
}

}  // namespace engine
