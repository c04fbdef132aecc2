// POSIX implementation of the platform calls.
#include "platform/platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

namespace {

std::int64_t monotonicMillis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const std::int64_t programStart = monotonicMillis();

constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{1} << 21;

}  // namespace

int checkInput() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = poll(&input, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return 1;  // the reader will meet the error and stop
  return ready > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int inputIsTerminal() { return isatty(STDIN_FILENO); }

int readInput(char* buffer, int capacity) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, static_cast<size_t>(capacity));
    if (got >= 0) return static_cast<int>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      poll(&input, 1, -1);
      continue;
    }
    return -1;
  }
}

std::int64_t getTime() { return monotonicMillis() - programStart; }

void sleepMillis(int milliseconds) {
  timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) < 0 && errno == EINTR) {}
}

namespace {

// Asks for large pages behind a big table that is read at random, to save
// address-translation misses. Only advice: nothing fails without it.
void adviseHugePages(const void* address, std::size_t bytes) {
  // madvise wants page-aligned addresses: advise the whole pages inside the range.
  const std::uintptr_t pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(address) + pageSize - 1) & ~(pageSize - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(address) + bytes) & ~(pageSize - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

void* obtainTableMemory(std::size_t bytes) {
  // Maps a large page more than asked, then gives back the parts before the
  // first large-page boundary and after the table.
  const std::size_t span = bytes + LARGE_PAGE;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  const std::uintptr_t last = first + bytes;
  if (first > start) munmap(mapped, first - start);
  if (start + span > last) munmap(reinterpret_cast<void*>(last), start + span - last);
  adviseHugePages(reinterpret_cast<void*>(first), bytes);
  return reinterpret_cast<void*>(first);
}

void releaseTableMemory(void* memory, std::size_t bytes) { munmap(memory, bytes); }

void ignoreInterrupts() { signal(SIGINT, SIG_IGN); }

int silenceOutput() {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  if (saved < 0) return -1;
  const int sink = open("/dev/null", O_WRONLY);
  if (sink < 0 || dup2(sink, STDOUT_FILENO) < 0) {
    if (sink >= 0) close(sink);
    close(saved);
    return -1;
  }
  close(sink);
  return saved;
}

void restoreOutput(int handle) {
  if (handle < 0) return;
  std::fflush(stdout);
  dup2(handle, STDOUT_FILENO);
  close(handle);
}

long peakMemoryKiB() {
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}

}  // namespace engine
