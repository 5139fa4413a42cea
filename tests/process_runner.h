#pragma once
// Runs the built tarnovex binary (its path comes from CMake) and captures its
// standard output, standard error and exit status; and scratch files.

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

}  // namespace tarnovex::test
