#include "tests/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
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
                               const std::string& directory, const std::string& stdinPath) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnovex-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  captureDir_ = pattern;
  outPath_ = captureDir_ + "/stdout";
  errPath_ = captureDir_ + "/stderr";
  std::vector<std::string> argvStore = {binary};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
  const int capture = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), capture, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), capture, 0644);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

RunningProgram::~RunningProgram() {
  if (started() && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &waitStatus_, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(captureDir_, ignored);
}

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
  return lstat(file(name).c_str(), &s) == 0;
}

}  // namespace tarnovex::test
