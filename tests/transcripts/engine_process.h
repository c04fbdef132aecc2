// The engine run as a separate program, its standard input and output on
// pipes: the tests write lines into it and read what it prints, as an
// interface or a person at a terminal would.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine::transcripts {

class engineProcess {
 public:
  // Starts the program at `path`. `initialInput` is in the pipe before the
  // program starts, so its first check for waiting input already sees it.
  engineProcess(const std::string& path, const std::string& initialInput);
  ~engineProcess();  // kills the program if it still runs
  engineProcess(const engineProcess&) = delete;
  engineProcess& operator=(const engineProcess&) = delete;

  // Writes raw text to the program's standard input.
  void send(const std::string& text);
  // Closes the program's standard input: it reads the end of input.
  void closeInput();
  void signal(int number);

  // Waits until a complete output line at index >= *cursor matches
  // `pattern` (a regular expression, searched anywhere in the line). On
  // success *cursor moves past that line and the result is 1; 0 after
  // `timeoutMs` milliseconds.
  int waitForLine(const std::string& pattern, int timeoutMs, std::size_t* cursor);
  // Waits until the output contains `text`; 1 when it does, 0 on timeout.
  int waitForText(const std::string& text, int timeoutMs);

  // Waits for the program to end by itself, its input left open. Returns
  // its exit status, 128 + the signal number when a signal ended it, or -1
  // when it still runs after `timeoutMs`.
  int waitForExit(int timeoutMs);

  // Closes the input and waits for the program to end, as waitForExit; a
  // program still running after `timeoutMs` is killed.
  int finish(int timeoutMs);

  // Everything printed so far.
  const std::string& output() const { return out; }

 private:
  // Reads what the program printed, waiting at most `timeoutMs` for the first byte.
  void pump(int timeoutMs);

  pid_t pid = -1;
  int toChild = -1;
  int fromChild = -1;
  int exitStatus = -1;
  std::string out;
};

}  // namespace engine::transcripts
