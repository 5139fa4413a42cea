/*
 * Runs a program as a child process with its stdout and stderr captured in files, and returns its
 * exit status and both texts. The RunningProgram constructor launches the child through
 * posix_spawn, or through fork and execve when an address space limit is given; waitFor polls for
 * its end and finish collects the result. These steps share pid_, waitStatus_ and ended_, which is
 * set once the child is reaped, so that its pid is not signalled or waited for again. The scratch
 * directory and environment helpers undo in their destructors what their constructors set up.
 */
#include "tests/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tarnovex::test {

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProcessResult runTarnovex(const std::vector<std::string>& args, const std::string& directory) {
  return runProgram(TARNOVEX_BINARY, args, directory);
}

ProcessResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                         const std::string& directory) {
  RunningProgram program(binary, args, directory);
  return program.finish();
}

RunningProgram::RunningProgram(const std::string& binary, const std::vector<std::string>& args,
                               const std::string& directory, const std::string& stdinPath,
                               size_t addressSpaceLimit) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnovex-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  captureDir_ = pattern;
  outPath_ = captureDir_ + "/stdout";
  errPath_ = captureDir_ + "/stderr";
  // argv points into the strings of argvStore, so it is filled only after the last insert, which
  // could move them. The null pointer marks the end of the array.
  std::vector<std::string> argvStore = {binary};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (addressSpaceLimit > 0) {
    startLimited(argv.data(), directory, stdinPath, addressSpaceLimit);
    return;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
  const int capture = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), capture, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), capture, 0644);
  // File actions run in the order added: a relative stdinPath is opened before the directory
  // changes.
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

void RunningProgram::startLimited(char* const* argv, const std::string& directory,
                                  const std::string& stdinPath, size_t addressSpaceLimit) {
  // Between fork and exec the child only makes system calls: the test
  // process may run other threads.
  const int capture = O_WRONLY | O_CREAT | O_TRUNC;
  // O_CLOEXEC closes these descriptors at execve, while the dup2 copies on 0, 1 and 2 do not
  // inherit the flag and stay open.
  const int in = open(stdinPath.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(outPath_.c_str(), capture | O_CLOEXEC, 0644);
  const int err = open(errPath_.c_str(), capture | O_CLOEXEC, 0644);
  const rlimit limit{addressSpaceLimit, addressSpaceLimit};
  if (in >= 0 && out >= 0 && err >= 0) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
      // Set in the child, so the test process keeps its own limit.
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      execve(argv[0], argv, environ);
      // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied
      // from the parent.
      _exit(127);
    }
    if (pid > 0) pid_ = pid;
  }
  for (const int fd : {in, out, err}) {
    if (fd >= 0) close(fd);
  }
}

RunningProgram::~RunningProgram() {
  if (started() && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &waitStatus_, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(captureDir_, ignored);
}

// The child is checked before the deadline, so even a wait of 0 seconds notices one that has
// already ended.
bool RunningProgram::waitFor(double seconds) {
  if (!started() || ended_) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (waitpid(pid_, &waitStatus_, WNOHANG) == pid_) {
      ended_ = true;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void RunningProgram::sendSignal(int signal) const {
  if (started() && !ended_) kill(pid_, signal);
}

ProcessResult RunningProgram::finish(double seconds) {
  ProcessResult result;
  if (!started()) return result;
  if (!waitFor(seconds)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &waitStatus_, 0);
    ended_ = true;
  }
  // A child ended by a signal reports 128 plus its number: one killed at the timeout by SIGKILL
  // (9) gives 137.
  result.status = WIFEXITED(waitStatus_) ? WEXITSTATUS(waitStatus_) : 128 + WTERMSIG(waitStatus_);
  result.out = slurp(outPath_);
  result.err = slurp(errPath_);
  return result;
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnovex-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  // The old value is copied before setenv, which may invalidate the pointer from getenv. hadValue_
  // tells an unset variable from an empty one.
  if (const char* old = std::getenv(name)) {
    hadValue_ = true;
    oldValue_ = old;
  }
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (hadValue_) {
    setenv(name_.c_str(), oldValue_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

std::string ScratchDir::read(const std::string& name) const { return slurp(file(name)); }

bool ScratchDir::exists(const std::string& name) const {
  struct stat s {};
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(file(name).c_str(), &s) == 0;
}

}  // namespace tarnovex::test
