// The program's command line: arguments joined by blanks, or standard input
// when the only argument is "-".
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/ui/app.h"

TEST(CommandLine, ArgumentsJoinedOrReadFromStandardInput) {
  char program[] = "OrvoPlayer";
  char a[] = "{\"Cameras\":";
  char b[] = "[]}";
  char dash[] = "-";
  char* none[] = {program};
  char* two[] = {program, a, b};
  char* fromInput[] = {program, dash};
  char* dashAndMore[] = {program, dash, b};

  // With no arguments after the program name, the command line is empty.
  EXPECT_EQ(orvo::ui::CommandLineFromArguments(1, none), L"");
  EXPECT_EQ(orvo::ui::CommandLineFromArguments(3, two), L"{\"Cameras\": []}");
  // "-" means standard input only when it is the only argument. Here it is joined with the rest
  // like any other argument.
  EXPECT_EQ(orvo::ui::CommandLineFromArguments(3, dashAndMore), L"- []}");

  std::istringstream input("{\"Language\":\"kr\",\"Password\":\"비밀\"}\n");
  auto* previous = std::cin.rdbuf(input.rdbuf());
  const CString fromStdin = orvo::ui::CommandLineFromArguments(2, fromInput);
  std::cin.rdbuf(previous);
  // The line read from standard input keeps its non-ASCII text but loses its trailing newline.
  EXPECT_EQ(fromStdin, L"{\"Language\":\"kr\",\"Password\":\"비밀\"}");
}
