#pragma once
// The console the converter talks to: standard output for messages, the group
// counter and the run summary; the keyboard (ESC) and Ctrl-C for stopping.

#include <string_view>

namespace tarnovex {

class Console {
 public:
  virtual ~Console() = default;
  virtual void print(std::string_view text) = 0;
  // The key waiting on the keyboard, read without echo, or -1 when none is.
  virtual int pollKey() { return -1; }
  // True once Ctrl-C or SIGTERM has asked the program to stop.
  virtual bool interrupted() { return false; }
};

// Prints nothing; never has a key waiting. The default for library callers.
class SilentConsole : public Console {
 public:
  void print(std::string_view) override {}
};

// Standard output, and the terminal's keyboard when standard input is one.
// While it exists the terminal is in non-canonical mode without echo, and
// SIGINT/SIGTERM are caught; the destructor restores both.
class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void print(std::string_view text) override;
  int pollKey() override;
  bool interrupted() override;

 private:
  bool keyboard_ = false;
  bool termiosSaved_ = false;
  unsigned char savedTermios_[128];
};

}  // namespace tarnovex
