// A benchmark's number options on its command line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace orvo::bench {

struct NumberOptionSpec {
  const char* name;  // "--minutes"
  double least;
  double& value;
};

// A benchmark's number options ("--minutes 10"): each left as it is when
// absent, at least its `least`; false (after the usage line) on anything else.
inline bool NumberOptions(int argc, char** argv, std::initializer_list<NumberOptionSpec> options, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    const NumberOptionSpec* match = nullptr;
    for (const NumberOptionSpec& option : options)
      if (std::string(argv[i]) == option.name && i + 1 < argc) match = &option;
    if (!match) {
      std::fprintf(stderr, "usage: %s\n", usage);
      return false;
    }
    match->value = std::max(match->least, std::atof(argv[++i]));
  }
  return true;
}

// The one number option of a benchmark.
inline bool NumberOption(int argc, char** argv, const char* name, double least, double& value, const char* usage) {
  return NumberOptions(argc, argv, {{name, least, value}}, usage);
}

}  // namespace orvo::bench
