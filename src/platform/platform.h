// The bottom layer, which any folder may include: the only place that speaks
// to the operating system (waiting input on standard input, low-level reads,
// a monotonic clock, a sleep and the memory of big tables).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// 1 when reading standard input would not block: bytes wait in a pipe,
// socket or file, a complete line was typed at a terminal, or the input is
// closed or in error (so that the reader meets the end instead of never
// looking again). Never reads.
int checkInput();

// 1 when standard input is a terminal (a person types), 0 for a pipe, a
// socket or a file.
int inputIsTerminal();

// One read of up to `capacity` bytes from standard input, repeated when a
// signal interrupts it and waited out when the descriptor would block.
// Returns the byte count, 0 at end of input, -1 on a read error.
int readInput(char* buffer, int capacity);

// Milliseconds since the program started, from a monotonic clock.
std::int64_t getTime();

void sleepMillis(int milliseconds);

// `bytes` of zeroed memory for a big table, aligned to a large page (2 MiB)
// and advised for large pages; null when the system refuses. Pages are
// touched only when first used.
void* obtainTableMemory(std::size_t bytes);
// Gives back memory from obtainTableMemory, with the same byte count.
void releaseTableMemory(void* memory, std::size_t bytes);

// SIGINT no longer ends the program (interfaces may send it to engines).
void ignoreInterrupts();

// Sends standard output to the null device until restoreOutput; returns a
// handle on the old output, or -1 (nothing changed) when that fails.
int silenceOutput();
// Puts back the standard output that silenceOutput set aside.
void restoreOutput(int handle);

// The most resident memory the program has held so far, in KiB; -1 unknown.
long peakMemoryKiB();

}  // namespace engine
