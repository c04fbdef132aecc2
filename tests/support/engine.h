// The engine the tests of one program share.
#pragma once

#include "session/engine.h"

// Made from seed 1 before the first test, as the program's commands make
// theirs: the engine every node count was taken with. Tests that change its
// table or threads put them back.
engine::chessEngine& testEngine();
