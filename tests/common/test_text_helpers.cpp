#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <locale.h>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/find_file.h"
#include "common/program_start.h"
#include "common/text_limit.h"
#include "common/text_lines.h"
#include "common/windows_path.h"
#include "tests/common/temp_folder.h"

using Lines = std::vector<std::string>;

// Blanks separate words on a line; white space also ends lines. Keywords
// compare by ASCII case only, so a Latin-1 byte never changes case.
TEST(AsciiText, BlanksSpacesAndCaseAreAsciiOnly) {
  EXPECT_EQ(qv::TrimBlanks(" \tR1 1 2\t "), "R1 1 2");
  EXPECT_EQ(qv::TrimBlanks("\r\nR1\r\n"), "\r\nR1\r\n");
  EXPECT_EQ(qv::TrimSpace("\r\n\v R1 \f\r\n"), "R1");
  EXPECT_EQ(qv::TrimLeftBlanks("\t .END \r"), ".END \r");
  EXPECT_EQ(qv::TrimRightSpace("\t .END \r\n"), "\t .END");
  EXPECT_EQ(qv::TrimSpace(" \t "), "");
  EXPECT_EQ(qv::Upper("v(out)\xe9"), "V(OUT)\xe9");
  EXPECT_EQ(qv::Lower("TEST.RAW\xc9"), "test.raw\xc9");
  EXPECT_TRUE(qv::EqualsNoCase("Test.Cir", "TEST.CIR"));
  EXPECT_FALSE(qv::EqualsNoCase("\xe9", "\xc9"));
  EXPECT_TRUE(qv::StartsWithNoCase("plotname: AC", "PLOTNAME:"));
  EXPECT_FALSE(qv::StartsWithNoCase("Plot", "PLOTNAME:"));
  EXPECT_TRUE(qv::StartsWith(".MODEL Q1", ".MODEL"));
  EXPECT_FALSE(qv::StartsWith(".model Q1", ".MODEL"));
}

// A limited field takes what fits of an edit: typed or pasted text is cut
// to the room left where it went in, a value set whole is cut to the limit.
TEST(TextLimit, AnEditThatWouldPassTheLimitKeepsWhatFits) {
  struct Case {
    const wchar_t* before;
    const wchar_t* after;
    const wchar_t* kept;
    std::size_t caret;
  } cases[] = {
      {L"abc", L"abcd", L"abcd", 4},                    // within the limit: as edited
      {L"abcde", L"abcdeX", L"abcde", 5},               // typed at the end of a full field
      {L"abcde", L"abXcde", L"abcde", 2},               // typed in the middle of a full field
      {L"ab", L"aPASTEb", L"aPASb", 4},                 // a paste cut to the room left
      {L"abcde", L"aPASTEe", L"aPASe", 4},              // a paste over a selection
      {L"", L"a 72-character description", L"a 72-", 5},  // a value set whole
      {L"old", L"completely new", L"compl", 5},
  };
  for (const Case& c : cases) {
    const qv::LimitedEdit edit = qv::LimitEdit(c.before, c.after, 5);
    EXPECT_EQ(edit.text, c.kept) << std::wstring(c.after).size();
    EXPECT_EQ(edit.caret, c.caret);
  }
}

TEST(TextLines, CrlfLfAndALoneCrAtTheEndAllEndLines) {
  struct Case {
    std::string text;
    Lines expect;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r", {"a"}},          // a lone CR at the end of the file
      {"a\rb\n", {"a\rb"}},    // a CR inside a line is data
      {"\r\n\r\n", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::SplitLines(c.text), c.expect) << '"' << c.text << '"';

  EXPECT_EQ(qv::DetectLineEnd("a\r\nb\n"), "\r\n");
  EXPECT_EQ(qv::DetectLineEnd("a\nb\r\n"), "\n");
  EXPECT_EQ(qv::DetectLineEnd("no end"), "\n");
}

TEST(TextLines, LineReaderStripsCrAndReadsTheLastLine) {
  std::string data = "first\r\nsecond\nlast\r";
  std::FILE* f = fmemopen(data.data(), data.size(), "r");
  ASSERT_NE(f, nullptr);
  Lines got;
  std::string line;
  while (qv::ReadLine(f, line)) got.push_back(line);
  std::fclose(f);
  EXPECT_EQ(got, (Lines{"first", "second", "last"}));

  qvtest::TempFolder dir;
  Lines lines;
  EXPECT_TRUE(qv::ReadTextLines(dir.Write("x.txt", "1\r\n2\n"), lines));
  EXPECT_EQ(lines, (Lines{"1", "2"}));
  EXPECT_FALSE(qv::ReadTextLines(dir / "missing.txt", lines));
}

TEST(CLocale, FormatsAndParsesLikeTheCRuntime) {
  EXPECT_EQ(qv::FormatDouble(1.5), "1.5");
  EXPECT_EQ(qv::FormatDouble(1e-12), "1e-12");
  EXPECT_EQ(qv::FormatDouble(123456789.0), "1.23457e+08");
  EXPECT_EQ(qv::FormatDouble(2.0 / 3.0, 3), "0.667");
  EXPECT_EQ(qv::FormatDouble(-0.25, 15), "-0.25");
  EXPECT_EQ(qv::FormatFixed(2.5, 3), "2.500");
  EXPECT_EQ(qv::FormatInt(-42), "-42");
  EXPECT_EQ(qv::FormatC("%d %.2f %g %s", 7, 1.0 / 3.0, 1e300, "x"), "7 0.33 1e+300 x");
  EXPECT_EQ(qv::FormatC("%s", std::string(600, 'z').c_str()).size(), 600u);

  struct Prefix {
    const char* text;
    double value;
    std::size_t used;
  } prefixes[] = {
      {"1.5k", 1.5, 3}, {"  -2e3x", -2000, 6}, {"+.5", 0.5, 3}, {"abc", 0, 0}, {"", 0, 0}, {"1,5", 1, 1},
  };
  for (const Prefix& p : prefixes) {
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(qv::StrToD(p.text, &used), p.value) << p.text;
    EXPECT_EQ(used, p.used) << p.text;
  }
  double d = -1;
  EXPECT_TRUE(qv::ParseDouble(" 3.25 ", d));
  EXPECT_DOUBLE_EQ(d, 3.25);
  EXPECT_FALSE(qv::ParseDouble("3.25V", d));
  EXPECT_FALSE(qv::ParseDouble("", d));
  EXPECT_DOUBLE_EQ(d, 3.25);

  EXPECT_EQ(qv::AtoI("  42abc"), 42);
  EXPECT_EQ(qv::AtoI("-7"), -7);
  EXPECT_EQ(qv::AtoI("x"), 0);
  EXPECT_EQ(qv::AtoI("99999999999"), 2147483647);
  int i = 5;
  EXPECT_TRUE(qv::ParseInt(" +12 ", i));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(qv::ParseInt("+-12", i));
  EXPECT_FALSE(qv::ParseInt("12.0", i));
  EXPECT_FALSE(qv::ParseInt("99999999999", i));
  EXPECT_EQ(i, 12);
}

namespace {

// A locale with a decimal comma: the system's, or one made with localedef
// into a private folder that LOCPATH points at.
bool UseCommaLocale(const qvtest::TempFolder& dir, std::string& why) {
  const char* name = "de_DE.UTF-8";
  if (std::setlocale(LC_ALL, name)) return true;
  qv::StartOptions quiet;
  quiet.stdoutPath = quiet.stderrPath = "/dev/null";
  qv::RunResult r = qv::RunProgramAndWait({"localedef", "-i", "de_DE", "-f", "UTF-8", dir / "de_DE.UTF-8"}, quiet);
  if (!r.started) {
    why = "localedef is not installed";
    return false;
  }
  ::setenv("LOCPATH", dir.path().c_str(), 1);
  if (std::setlocale(LC_ALL, name)) return true;
  why = "the de_DE locale cannot be made (localedef exit " + std::to_string(r.exitCode) + ")";
  return false;
}

}  // namespace

TEST(CLocale, ACommaDecimalLocaleChangesNoNumber) {
  qvtest::TempFolder dir;
  std::string why;
  if (!UseCommaLocale(dir, why)) GTEST_SKIP() << why;
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the locale in force does not use a decimal comma";

  EXPECT_EQ(qv::FormatDouble(1.5), "1.5");
  EXPECT_EQ(qv::FormatFixed(1.5, 2), "1.50");
  EXPECT_EQ(qv::FormatC("%g|%.3f", 0.125, 2.5), "0.125|2.500");
  EXPECT_DOUBLE_EQ(qv::StrToD("1.5"), 1.5);
  double d = 0;
  EXPECT_TRUE(qv::ParseDouble("2.75e-3", d));
  EXPECT_DOUBLE_EQ(d, 2.75e-3);
  EXPECT_FALSE(qv::ParseDouble("2,75", d));
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the user's locale is left as it was

  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}

TEST(WindowsPath, StoredPathsBecomeLocalAndBack) {
  struct Case {
    const char* stored;
    const char* local;
  } cases[] = {
      {"C:\\Projects\\Amp\\AMP.SCH", "/Projects/Amp/AMP.SCH"},
      {"models\\opamp.lib", "models/opamp.lib"},
      {"c:amp.cir", "amp.cir"},
      {"\\\\server\\share\\x.lib", "//server/share/x.lib"},
      {"/home/user/amp.sch", "/home/user/amp.sch"},
      {"plain.cir", "plain.cir"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qv::WindowsPathToLocal(c.stored), c.local) << c.stored;
  EXPECT_TRUE(qv::IsWindowsPath("C:x"));
  EXPECT_FALSE(qv::IsWindowsPath("/a/b"));
  EXPECT_EQ(qv::LocalPathToWindows("/home/u/amp.sch"), "\\home\\u\\amp.sch");
  EXPECT_EQ(qv::WindowsPathToLocal(qv::LocalPathToWindows("/home/u/amp.sch")), "/home/u/amp.sch");
}

TEST(FindFile, DerivedFilesAreFoundWhateverTheirCase) {
  qvtest::TempFolder dir;
  dir.Write("TEST.CIR", "");
  dir.Write("test.raw", "");
  dir.Write("Models/OpAmp.LIB", "");
  dir.Write("both.out", "");
  dir.Write("BOTH.OUT", "");

  EXPECT_EQ(qv::FindFileNoCase(dir.path(), "Test.Raw"), dir / "test.raw");
  EXPECT_EQ(qv::FindFileNoCase(dir.path(), "both.out"), dir / "both.out");  // the exact name wins
  EXPECT_EQ(qv::FindFileNoCase(dir.path(), "Both.Out"), dir / "BOTH.OUT");  // else the first in byte order
  EXPECT_EQ(qv::FindFileNoCase(dir.path(), "none.raw"), "");
  EXPECT_EQ(qv::FindSiblingNoCase(dir / "TEST.CIR", ".RAW"), dir / "test.raw");
  EXPECT_EQ(qv::FindSiblingNoCase(dir / "TEST.CIR", "map"), "");
  EXPECT_EQ(qv::FindPathNoCase(dir / "MODELS/opamp.lib"), dir / "Models/OpAmp.LIB");
  EXPECT_EQ(qv::FindPathNoCase(dir / "MODELS/none.lib"), "");

  EXPECT_EQ(qv::ReplaceExtension("/a.b/name", ".RAW"), "/a.b/name.RAW");
  EXPECT_EQ(qv::ReplaceExtension("dir/name.cir", "OUT"), "dir/name.OUT");

  // Stored paths: relative ones against the holder's folder, drive paths by
  // their name when their folder does not exist here.
  EXPECT_EQ(qv::ResolveStoredPath("models\\OPAMP.lib", dir.path()), dir / "Models/OpAmp.LIB");
  EXPECT_EQ(qv::ResolveStoredPath("C:\\Old\\Project\\test.cir", dir.path()), dir / "TEST.CIR");
  EXPECT_EQ(qv::ResolveStoredPath("sub\\new.sch", dir.path()), dir / "sub/new.sch");
}
