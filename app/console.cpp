/*
 * Writes messages to standard output and lets a running conversion notice a key press or stop
 * signal without blocking. The saved signal actions and the stop flag are shared by the whole
 * process, so just one TerminalConsole may exist at a time.
 */
#include "app/console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace tarnovex {

namespace {

volatile sig_atomic_t stopRequested = 0;

void onStopSignal(int) { stopRequested = 1; }

struct sigaction savedInt;
struct sigaction savedTerm;

}  // namespace

static_assert(sizeof(termios) <= 128, "termios must fit the saved copy");

TerminalConsole::TerminalConsole() {
  // Cleared before the handlers are installed, so that a signal caught by an earlier console does
  // not stop this run.
  stopRequested = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &savedInt);
  sigaction(SIGTERM, &action, &savedTerm);

  if (isatty(STDIN_FILENO) == 1) {
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
      std::memcpy(savedTermios_, &mode, sizeof mode);
      termiosSaved_ = true;
      // Non-canonical, no echo, reads return at once: a key press can be
      // noticed without waiting for one.
      mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      mode.c_cc[VMIN] = 0;
      mode.c_cc[VTIME] = 0;
      keyboard_ = tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
    }
  }
}

TerminalConsole::~TerminalConsole() {
  std::fflush(stdout);
  if (termiosSaved_) {
    termios mode{};
    std::memcpy(&mode, savedTermios_, sizeof mode);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGTERM, &savedTerm, nullptr);
}

void TerminalConsole::print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int TerminalConsole::pollKey() {
  // Unless the terminal mode was set, nothing is read, which leaves piped input untouched. The
  // unsigned `key` keeps byte 255 apart from -1.
  if (!keyboard_) return -1;
  unsigned char key = 0;
  return ::read(STDIN_FILENO, &key, 1) == 1 ? key : -1;
}

bool TerminalConsole::interrupted() { return stopRequested != 0; }

}  // namespace tarnovex
