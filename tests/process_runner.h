#pragma once
// Runs the built tarnovex binary (its path comes from CMake) and captures its
// standard output, standard error and exit status; and scratch files.

#include <cstddef>
#include <string>
#include <vector>

namespace tarnovex::test {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs tarnovex with these arguments in `directory` (empty: the current one).
ProcessResult runTarnovex(const std::vector<std::string>& args, const std::string& directory = "");

// Runs the program at `binary` the same way (the ORV tools, for instance).
ProcessResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                         const std::string& directory = "");

// A program started and left running, so that a test can act on it (send a
// signal, press keys on its terminal, watch its memory) or run many at once.
// Standard output and standard error are captured in files; standard input
// is `stdinPath`. With `addressSpaceLimit` (bytes, 0: none) the program runs
// under that limit of its address space, set in its own process just before
// it starts, so that the test process (sanitized, say) keeps its own. A
// program still running when the object goes is killed.
class RunningProgram {
 public:
  RunningProgram(const std::string& binary, const std::vector<std::string>& args,
                 const std::string& directory = "", const std::string& stdinPath = "/dev/null",
                 size_t addressSpaceLimit = 0);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // Waits at most `seconds` for the program to end; true once it has ended.
  bool waitFor(double seconds);
  void sendSignal(int signal) const;
  // Waits for the end (killing the program after `seconds`) and returns its
  // status and what it printed.
  ProcessResult finish(double seconds = 600.0);

 private:
  // Starts the program by fork and exec, the limit set in between.
  void startLimited(char* const* argv, const std::string& directory, const std::string& stdinPath,
                    size_t addressSpaceLimit);

  std::string outPath_;
  std::string errPath_;
  std::string captureDir_;
  int pid_ = -1;
  bool ended_ = false;
  int waitStatus_ = 0;
};

// A fresh scratch folder for one test, removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

// Sets an environment variable (unsets it for nullptr) for the programs a
// test starts while the object lives, and restores the old value after.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  bool hadValue_ = false;
  std::string oldValue_;
};

}  // namespace tarnovex::test
