// A rule that reaches up into the search and prints.
#include "search/driver.h"
#include <cstdio>
void tell() { std::printf("moved\n"); }
