// A temporary program folder: the player's settings file and language
// modules are looked up beside the program, so tests build one of their own.
#pragma once

#include <cstddef>
#include <string>

namespace orvo::test {

class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  const std::string& path() const { return path_; }
  // Copies a built language module ("Korean.so") from the build's program
  // folder into this one.
  void AddModule(const std::string& fileName, const std::string& fromDir);
  void WriteFile(const std::string& name, const std::string& text);
  // Makes the layer report "<folder>/OrvoPlayer" as the program path.
  void BecomeProgramFolder();
  // Creates a folder below this one whose path is longer than `length`
  // characters and returns its path (one name holds at most 255 bytes, so
  // it nests several).
  std::string MakeDeepFolder(std::size_t length);

 private:
  std::string path_;
};

}  // namespace orvo::test
