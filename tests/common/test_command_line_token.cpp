#include "common/command_line_token.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> out;
  std::string token;
  while (qv::NextCommandLineToken(line, token) > 0) out.push_back(token);
  return out;
}

TEST(CommandLineToken, SplitsTheWayTheProgramsReadTheirCommandLine) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"amp.cir", {"amp.cir"}},
      {"  -qvs   amp.cir  ", {"-qvs", "amp.cir"}},
      {"\"/home/a b/amp.cir\" -SHOWMAX", {"/home/a b/amp.cir", "-SHOWMAX"}},
      {"-qvs\t\"x y.cir\"", {"-qvs", "x y.cir"}},
      // The closing quote ends the token even without a blank after it.
      {"\"a b\"c d", {"a b", "c", "d"}},
      // A quote inside an unquoted token is kept as it stands.
      {"a\"b c", {"a\"b", "c"}},
      // An unterminated quote runs to the end of the line.
      {"x \"open end", {"x", "open end"}},
      // An empty quoted token ends the line: what follows is not read.
      {"a \"\" b", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST(CommandLineToken, ReturnsLengthAndAdvancesPastTheClosingQuote) {
  std::string_view cursor = " \"ab cd\" -x";
  std::string token;
  EXPECT_EQ(qv::NextCommandLineToken(cursor, token), 5);
  EXPECT_EQ(cursor, " -x");
  qv::SkipCommandLineBlanks(cursor);
  EXPECT_EQ(cursor, "-x");
}

TEST(CommandLineToken, JoinedArgumentsComeBackWhole) {
  const std::vector<std::string> args = {"-qvs", "/tmp/my project/amp 1.cir", "", "-SHOWMAX"};
  const std::string line = qv::JoinCommandLineArguments(args);
  EXPECT_EQ(line, "-qvs \"/tmp/my project/amp 1.cir\" -SHOWMAX");
  EXPECT_EQ(Tokens(line), (std::vector<std::string>{"-qvs", "/tmp/my project/amp 1.cir", "-SHOWMAX"}));
}

}  // namespace
