// Spawning the engine with pipes on both ends, and reading its output
// against deadlines so that a hanging engine fails a test instead of
// hanging it.
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <regex>
#include <vector>

namespace engine::transcripts {

namespace {

using clockType = std::chrono::steady_clock;

// Never negative, because poll treats a negative timeout as an endless wait.
int millisecondsLeft(clockType::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clockType::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// write may accept only part of the text, so the loop goes on from the first unwritten byte and
// retries when a signal interrupts it.
void writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program has gone; its output tells the rest
    written += static_cast<std::size_t>(n);
  }
}

// Complete lines of `text` (without their line ends).
std::vector<std::string> completeLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text after the last newline is left out: "a\nb" yields only "a", and "b" appears once its
  // newline has arrived.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

}  // namespace

engineProcess::engineProcess(const std::string& path, const std::string& initialInput) {
  // A write to a program that has already ended must fail, not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  int input[2], output[2];
  if (pipe(input) != 0 || pipe(output) != 0) return;
  // Nothing reads the pipe yet, so the initial input has to fit in the pipe's buffer or this write
  // would block for good.
  writeAll(input[1], initialInput);
  pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    // The child must drop its own copy of the input's write end, or it would never see the end of
    // input after closeInput.
    close(input[0]);
    close(input[1]);
    close(output[0]);
    close(output[1]);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without flushing stdio buffers copied from the
    // test process.
    _exit(127);
  }
  // With the parent's copy of the output's write end closed, read can report the end of output
  // once the program's side is closed.
  close(input[0]);
  close(output[1]);
  toChild = input[1];
  fromChild = output[0];
  // Non-blocking, so pump can read until the pipe is empty and then return instead of waiting for
  // more.
  fcntl(fromChild, F_SETFL, fcntl(fromChild, F_GETFL) | O_NONBLOCK);
}

engineProcess::~engineProcess() {
  closeInput();
  // A non-negative exitStatus means the process has already been waited for, and its pid may by
  // now belong to another one.
  if (pid > 0 && exitStatus < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (fromChild >= 0) close(fromChild);
}

void engineProcess::send(const std::string& text) {
  if (toChild >= 0) writeAll(toChild, text);
}

void engineProcess::closeInput() {
  if (toChild >= 0) close(toChild);
  toChild = -1;
}

void engineProcess::signal(int number) {
  if (pid > 0) kill(pid, number);
}

void engineProcess::pump(int timeoutMs) {
  if (fromChild < 0) return;
  pollfd ready{fromChild, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return;
  char bytes[4096];
  for (;;) {
    const ssize_t n = read(fromChild, bytes, sizeof bytes);
    if (n > 0) {
      out.append(bytes, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means every write end is closed. Setting fromChild to -1 tells the waiting loops
    // that no more output can come.
    if (n == 0) {
      close(fromChild);
      fromChild = -1;
    }
    return;
  }
}

int engineProcess::waitForLine(const std::string& pattern, int timeoutMs, std::size_t* cursor) {
  const std::regex wanted(pattern);
  const auto deadline = clockType::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Lines are split again on each pass because pump may have completed one. The output is
    // searched before the deadline is tested, so even a timeout of 0 looks once at what has
    // already been read.
    const std::vector<std::string> lines = completeLines(out);
    for (std::size_t i = *cursor; i < lines.size(); ++i) {
      if (std::regex_search(lines[i], wanted)) {
        *cursor = i + 1;
        return 1;
      }
    }
    // Gives up early when the output has ended, since no further line can match.
    if (fromChild < 0 || millisecondsLeft(deadline) == 0) return 0;
    pump(millisecondsLeft(deadline));
  }
}

int engineProcess::waitForText(const std::string& text, int timeoutMs) {
  const auto deadline = clockType::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (out.find(text) != std::string::npos) return 1;
    if (fromChild < 0 || millisecondsLeft(deadline) == 0) return 0;
    pump(millisecondsLeft(deadline));
  }
}

int engineProcess::waitForExit(int timeoutMs) {
  // A process can be reaped only once, so later calls return the stored status.
  if (exitStatus >= 0) return exitStatus;
  if (pid <= 0) return -1;
  const auto deadline = clockType::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      while (fromChild >= 0) pump(1000);  // what is still in the pipe
      // An exit code of 3 gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137.
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitStatus;
    }
    if (millisecondsLeft(deadline) == 0) return -1;
    // Drain the output so the program never blocks on a full pipe.
    if (fromChild >= 0) pump(20);
    else usleep(20000);
  }
}

// A program killed here still returns -1 to the caller, which tells a timeout from a normal end.
// exitStatus is set to 137 so that the destructor does not kill and wait a second time.
int engineProcess::finish(int timeoutMs) {
  closeInput();
  const int status = waitForExit(timeoutMs);
  if (status < 0 && pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    exitStatus = 137;
  }
  return status;
}

}  // namespace engine::transcripts
