// A rule that reaches up into the search and prints.
#include <cstdio>
#include "search/driver.h"
void tell() { std::printf("moved\n"); }
