/*
 * Ends the whole process with exit status 1.
 */
#include <cstdlib>
/* Never returns, and destructors of callers' locals do not run. */
inline void stop() { std::exit(1); }
