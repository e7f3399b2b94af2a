// A benchmark's one number option on its command line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvo::bench {

// The one number option of a benchmark ("--minutes 10"): left as it is
// when absent, at least `least`; false (after the usage line) on anything else.
inline bool NumberOption(int argc, char** argv, const char* name, double least, double& value, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == name && i + 1 < argc) {
      value = std::max(least, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s\n", usage);
      return false;
    }
  }
  return true;
}

}  // namespace orvo::bench
