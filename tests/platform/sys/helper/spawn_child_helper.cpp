// A program the launcher's tests start: it lists the descriptors above 2 it
// was given, reads its standard input to the end and writes both to the
// file named by its argument:
//   fds: 7 9
//   input: <what came on standard input>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // Before anything of ours opens a descriptor.
  std::string fds;
  for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) fds += " " + std::to_string(fd);
  }
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::ofstream(argv[1]) << "fds:" << fds << "\ninput: " << input;
  return 0;
}
