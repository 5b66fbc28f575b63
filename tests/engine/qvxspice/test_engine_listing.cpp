/*
 * Checks the text that WriteXspiceListing produces and the command line and file name rules of the
 * engine program, without starting a simulator. The listing tests build one sample run with
 * Content, adjust it where needed, and pass it to Listing, which writes it to disk and reads it
 * back. The command line tests call the parser and the path functions directly.
 */
#include "engine/qvxspice/engine_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text_lines.h"
#include "engine/qvxspice/engine_command_line.h"
#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

// The listing written for content, as text.
std::string Listing(const qv::ListingContent& c) {
  qvtest::EngineProject project;
  const std::string path = project.Path("LISTING.OUT");
  EXPECT_TRUE(qv::WriteXspiceListing(path, c));
  return qvtest::FileText(path);
}

// The result holds paths into project, not file text, so project must outlive the writing of the
// listing.
qv::ListingContent Content(const qvtest::EngineProject& project) {
  qv::ListingContent c;
  c.engineVersion = "ngspice-39";
  c.started = {2026, 3, 7, 9, 5, 2};
  c.title = "RC low-pass";
  // The CRLF ends here must come out as plain line feeds in the listing.
  c.netlistPath = project.Write("RC.CIR", "RC low-pass\r\nR1 in out 1k\r\n.INC \"my.inc\"\r\n#AUTOPLOT TRAN V(OUT)\r\n.END\r\n");
  // The 2 is a zero-based line index: the insert follows the .INC line, the third of the netlist,
  // and comes before #AUTOPLOT.
  c.inserts = {{2, project.Write("part.tmp", "* Included file my.inc:\n#CALC X=1\n* End of included file my.inc\n")}};
  c.messages = {{qv::EngineMessageKind::Warning, "IC on non-existent node - outp, ignored"}};
  // The empty entry checks that a blank log line becomes a bare "*".
  c.logLines = {"Circuit: rc low-pass", "", "No. of Data Rows : 559"};
  c.rawFileName = "RC LOW.RAW";
  // Printed with three decimals, so 0.0421 becomes 0.042.
  c.elapsedSeconds = 0.0421;
  return c;
}

TEST(EngineListing, LayoutIsWhatTheViewerReads) {
  const std::string expected =
      "XSPICE ngspice-39 07-Mar-2026 09:05:02\n"
      "\n"
      "Circuit: RC low-pass\n"
      "\n"
      "Input deck:\n"
      "RC low-pass\n"
      "R1 in out 1k\n"
      ".INC \"my.inc\"\n"
      "* Included file my.inc:\n"
      "#CALC X=1\n"
      "* End of included file my.inc\n"
      "#AUTOPLOT TRAN V(OUT)\n"
      ".END\n"
      "\n"
      "*WARNING: IC on non-existent node - outp, ignored\n"
      "\n"
      "* Simulator output:\n"
      "* Circuit: rc low-pass\n"
      "*\n"
      "* No. of Data Rows : 559\n"
      "\n"
      "Binary raw data file (.RAW): RC LOW.RAW\n"
      "\n"
      "TOTAL ELAPSED TIME: 0.042 seconds\n";
  qvtest::EngineProject project;
  EXPECT_EQ(Listing(Content(project)), expected);
}

TEST(EngineListing, FailedRunHasErrorsAndNoDataFileLine) {
  qvtest::EngineProject project;
  qv::ListingContent c = Content(project);
  c.messages.push_back({qv::EngineMessageKind::Error, "line 5: could not find a valid modelname"});
  c.rawFileName.clear();
  // With no version the banner says just "ngspice" followed by a space, which "ngspice-39" would
  // not match.
  c.engineVersion.clear();
  const std::vector<std::string> lines = qv::SplitLines(Listing(c));
  EXPECT_EQ(lines.front().rfind("XSPICE ngspice ", 0), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "*ERROR*: line 5: could not find a valid modelname"), lines.end());
  for (const std::string& l : lines) EXPECT_EQ(l.find(".RAW"), std::string::npos) << l;
  EXPECT_EQ(lines.back().rfind("TOTAL ELAPSED TIME: ", 0), 0u);
}

TEST(EngineCommandLine, NetlistAndSwitchInEitherOrder) {
  qv::EngineCommandLine cl;
  std::string error;
  ASSERT_TRUE(qv::ParseEngineCommandLine({"-QVS", "/home/a b/RC filter.CIR"}, cl, error));
  EXPECT_EQ(cl.netlistPath, "/home/a b/RC filter.CIR");
  EXPECT_TRUE(cl.startedBySuite);
  // cl is reused on purpose: startedBySuite was set by the call before and has to be cleared by
  // this one.
  ASSERT_TRUE(qv::ParseEngineCommandLine({"/p/x.2.CIR", "-Batch"}, cl, error));
  EXPECT_TRUE(cl.batch);
  EXPECT_FALSE(cl.startedBySuite);
  // After "--" an argument with a leading dash is taken as the netlist.
  ASSERT_TRUE(qv::ParseEngineCommandLine({"--", "-odd name.cir"}, cl, error));
  EXPECT_EQ(cl.netlistPath, "-odd name.cir");

  EXPECT_FALSE(qv::ParseEngineCommandLine({}, cl, error));
  EXPECT_FALSE(qv::ParseEngineCommandLine({"-QVS"}, cl, error));
  EXPECT_FALSE(qv::ParseEngineCommandLine({"a.CIR", "b.CIR"}, cl, error));
  EXPECT_FALSE(qv::ParseEngineCommandLine({"a.CIR", "-x"}, cl, error));
  // error is checked for the last call only.
  EXPECT_EQ(error, "unknown switch -x");
}

TEST(EngineCommandLine, OutputNamesFollowTheNetlistsExtensionCase) {
  EXPECT_EQ(qv::ListingPathFor("/p/RC.CIR"), "/p/RC.OUT");
  EXPECT_EQ(qv::RawPathFor("/p/RC.2.CIR"), "/p/RC.2.RAW");
  EXPECT_EQ(qv::ListingPathFor("/p/rc.cir"), "/p/rc.out");
  // One capital in the extension is enough for an upper-case result; only an all lower-case one
  // gives lower case.
  EXPECT_EQ(qv::RawPathFor("/p/rc.Cir"), "/p/rc.RAW");
  // The dot in the folder name does not count as an extension, so .RAW is appended.
  EXPECT_EQ(qv::RawPathFor("/p.d/rc"), "/p.d/rc.RAW");
}

}  // namespace
