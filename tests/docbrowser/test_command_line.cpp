/*
 * Checks how the browser reads its command line and how it finds out whether a document is already
 * open in another running browser. Arguments go through Parse, whose file check is a stub, so
 * which paths exist does not depend on the machine. A print-to line is then handed on to
 * PrinterFromCommandLine. The last test writes a real file in a temporary folder, because requests
 * are compared by full path, and puts a recorder in place of the running browsers.
 */
#include <gtest/gtest.h>

#include "docbrowser/command_line.h"
#include "docbrowser/open_elsewhere.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

// Just /exists counts as an existing file. That is how a slash argument is told from a flag: /t is
// read as a flag, /exists as a file name.
BrowserCommandLine Parse(const std::vector<std::string>& args) {
  return ParseBrowserCommandLine(args, [](const std::string& p) { return p == "/exists"; });
}

TEST(BrowserCommandLineTest, FlagsAndFileName) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    bool text, error;
    ShellCommand shell;
  };
  // The force-text flag depends on case and the error flag does not: -T leaves text false, while
  // -ERROR and /Error both set error. An unknown flag such as -T is dropped and does not become
  // the file name.
  const Case cases[] = {
      {{}, "", false, false, ShellCommand::kFileNew},
      {{"/home/u/run.out"}, "/home/u/run.out", false, false, ShellCommand::kFileOpen},
      {{"-t", "a.rtf"}, "a.rtf", true, false, ShellCommand::kFileOpen},
      {{"/t", "a.rtf"}, "a.rtf", true, false, ShellCommand::kFileOpen},
      {{"-T", "a.rtf"}, "a.rtf", false, false, ShellCommand::kFileOpen},  // upper case is not force-text
      {{"-ERROR", "x.out"}, "x.out", false, true, ShellCommand::kFileOpen},
      {{"/Error", "x.out"}, "x.out", false, true, ShellCommand::kFileOpen},
      {{"/exists"}, "/exists", false, false, ShellCommand::kFileOpen},     // a file at the root
      {{"-p", "x.out"}, "x.out", false, false, ShellCommand::kFilePrint},
  };
  for (const Case& c : cases) {
    BrowserCommandLine line = Parse(c.args);
    EXPECT_EQ(line.fileName, c.file);
    EXPECT_EQ(line.forceText, c.text);
    EXPECT_EQ(line.firstError, c.error);
    EXPECT_EQ(line.shellCommand, c.shell);
  }
}

TEST(BrowserCommandLineTest, PrintToNamesPrinterDriverAndPort) {
  BrowserCommandLine line = Parse({"-pt", "x.out", "Laser", "cups", "lp0"});
  EXPECT_EQ(line.shellCommand, ShellCommand::kFilePrintTo);
  PrinterChoice p = PrinterFromCommandLine(line);
  EXPECT_TRUE(p.given);
  EXPECT_EQ(p.printer, "Laser");
  EXPECT_EQ(p.driver, "cups");
  EXPECT_EQ(p.port, "lp0");
  // A printer name without driver and port does not count as a printer choice.
  EXPECT_FALSE(PrinterFromCommandLine(Parse({"-pt", "x.out", "Laser"})).given);
}

TEST(BrowserOpenElsewhereTest, RequestsCarryFullPathsAndMatchExactly) {
  TempFolder folder;
  std::string file = folder.Write("Run.out", "x");
  // The dot and dot-dot parts must be folded away, so that this spelling and the plain path give
  // the same request text.
  std::string request = OpenRequestText(folder.path() + "/./sub/../Run.out");
  EXPECT_EQ(request, OpenRequestText(file));
  EXPECT_TRUE(ClaimsOpenRequest(request, file));
  EXPECT_FALSE(ClaimsOpenRequest(OpenRequestText(folder.File("run.out")), file));  // another file here
  EXPECT_FALSE(ClaimsOpenRequest(request, ""));                                   // no document
  EXPECT_FALSE(ClaimsOpenRequest("", file));
  // A request made through a symbolic link must still match the open target.
  std::filesystem::create_symlink(file, folder.File("link.out"));
  EXPECT_TRUE(ClaimsOpenRequest(OpenRequestText(folder.File("link.out")), file));

  struct Recorder : OpenRequester {
    bool AskRunningBrowsers(const std::string& text, int timeoutMs) override {
      asked = text;
      timeout = timeoutMs;
      return answer;
    }
    std::string asked;
    int timeout = 0;
    bool answer = true;
  } requester;
  // The recorder's answer is true, so false here means that it was not asked: an empty file name
  // ends the check before any request goes out.
  EXPECT_FALSE(IsDocumentOpenElsewhere("", requester));
  EXPECT_TRUE(requester.asked.empty());
  EXPECT_TRUE(IsDocumentOpenElsewhere(file, requester));
  EXPECT_EQ(requester.asked, request);
  EXPECT_EQ(requester.timeout, 500);
}

}  // namespace
}  // namespace qv::docbrowser
