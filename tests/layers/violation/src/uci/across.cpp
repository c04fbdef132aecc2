// One protocol borrowing another's room instead of the shared layer below.
#include "xboard/protocol.h"
