// The autoplot dialogs: set-ups and traces made the way a user makes them,
// the "#AUTOPLOT" lines they give, and their way through the schematic file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "schematic/model/autoplot_setup.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simset_block.h"
#include "schematic/shell/autoplot_dialogs.h"
#include "schematic/simulation/autoplot_lines.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "common/ascii_text.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"

namespace {

// Drives the autoplot graph and trace dialogs through fake forms and checks the set-ups they leave
// behind. A test queues a script for a dialog under its caption and then calls AutoplotDialog;
// where the graph script clicks button 117, the trace script queued just before answers the second
// dialog. The scripts change the shared Doc().gAutoplotGraphs, and Lines() turns those set-ups
// into netlist text to compare. Two tests take the result further, one into the viewer's parser
// and one through a file and back.
constexpr const char* kGraphDialog = "Autoplot Graph Setup";
constexpr const char* kTraceDialog = "Plot Traces and Options Setup";

class AutoplotDialogsTest : public SetupDialogFixture {
 protected:
  // The lines the netlist gets from the set-ups.
  static std::string Lines() {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    WriteAutoplotLines(out);
    // Closing the stream brings buffer and size up to date, so the copy has to wait for it. The
    // buffer comes from malloc and is freed here.
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  }
  // "Add Plot" in the graph dialog f, answered in the trace dialog by fill.
  void AddPlot(FakeSetupForm& f, const SetupStep& fill) {
    // Queued before the click, because the click itself opens the trace dialog.
    dialogs_.Expect(kTraceDialog, fill);
    f.Click(117);
  }
  // Counts from 0, while the dialog's label and the netlist's comment count from 1: Graph(4) is
  // set-up #5.
  static AutoplotGraphSetup& Graph(int i) { return Doc().gAutoplotGraphs[i]; }
};

TEST_F(AutoplotDialogsTest, TheAcGainExampleMadeInTheDialogs) {
  dialogs_.Expect(kGraphDialog, [this](FakeSetupForm& f) {
    // A schematic without set-ups shows set-up #1 and counts it.
    EXPECT_EQ(f.Label(101), "Enable autoplot graph setup #1");
    EXPECT_EQ(Doc().gAutoplotCount, 1);
    EXPECT_EQ(f.Focused(), 117);
    f.Click(101);  // set-up 1 off
    // Button 111 adds a set-up and goes to it. The new one starts enabled, although #1 was just
    // switched off.
    f.Click(111);
    EXPECT_EQ(f.Label(101), "Enable autoplot graph setup #2");
    EXPECT_TRUE(f.Checked(101));
    f.Choose(107, 3);
    f.Choose(109, 3);
    f.Click(120);  // a fixed X range
    f.Type(108, "10");
    f.Type(121, "100k");
    f.Type(122, "0");
    f.Type(123, "Frequency");
    AddPlot(f, [](FakeSetupForm& t) {
      EXPECT_TRUE(t.IsEnabled(103));
      EXPECT_EQ(t.Items(103).size(), 9u);
      EXPECT_EQ(t.Focused(), 102);
      t.Type(102, "VDB(OUT)\n");
      t.Choose(103, 1);
      t.Type(105, "Gain");
      t.Type(104, "gain  ");
      return OkResult(t);
    });
    // The plus marks an enabled trace, #1 is the plot number chosen in 103, and the description
    // has lost the blanks typed after it.
    EXPECT_EQ(f.Items(116), std::vector<std::string>{"+#1: gain"});
    return OkResult(f);
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
  EXPECT_EQ(Doc().gAutoplotState, 0);
  EXPECT_EQ(Doc().gAutoplotCount, 2);
  // Two set-ups are counted, but only #2 gives lines because #1 is off. The 100k typed as the
  // upper end of the range comes out as 100000.
  EXPECT_EQ(Lines(),
            "\n"
            "* Autoplot graph #2\n"
            "#AUTOPLOT AC  XLOG YLOG XAXIS=(10,100000,0)\n"
            "#AUTOPLOT AC XLABEL=\"Frequency\"\n"
            "#AUTOPLOT  AC 1 YLABEL=\"Gain\" \n"
            "#AUTOPLOT  AC 1 VDB(OUT)  ;gain\n");
}

// Expressions typed into the trace dialog reach the viewer as expressions:
// its reader of the netlist's lines finds every trace, each expression with
// its text, the names as names.
TEST_F(AutoplotDialogsTest, ExpressionsTypedInTheDialogArePlottedByTheViewer) {
  dialogs_.Expect(kGraphDialog, [this](FakeSetupForm& f) {
    f.Choose(107, 2);  // a transient
    AddPlot(f, [](FakeSetupForm& t) {
      // The minus in V(N1-2) belongs to the node's name, while the one between V(A) and V(B) makes
      // an expression. Expressions come out in braces, and a name given with an equals sign stays
      // in front of them.
      t.Type(102, "V(OUT)\nV(A)-V(B)\nGAIN=V(OUT)/V(IN), {V(A)*2} -V(OUT)\nV(N1-2) 1E-3*I(R1) DB(V(OUT))\n");
      return OkResult(t);
    });
    return OkResult(f);
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
  const std::string lines = Lines();
  EXPECT_NE(lines.find(" V(OUT) {V(A)-V(B)} GAIN={V(OUT)/V(IN)} {V(A)*2} {-V(OUT)} V(N1-2) {1E-3*I(R1)} DB(V(OUT))"),
            std::string::npos)
      << lines;

  qv::viewer::ScopedViewerState viewer;
  std::size_t at = 0;
  // Takes one statement at a time, from its keyword to the end of its line. The parser gets an
  // upper-case copy beside the text as written, and moving on by the line's length keeps a
  // statement from being read twice.
  while ((at = lines.find("#AUTOPLOT", at)) != std::string::npos) {
    const std::string line = lines.substr(at, lines.find('\n', at) - at);
    qv::viewer::ParseAutoplotStatement(qv::Upper(line).c_str(), line.c_str());
    at += line.size();
  }
  std::vector<std::string> traces;
  for (const qv::viewer::AutoplotVariable* v = qv::viewer::Data().gAutoplotSetup.head; v; v = v->next)
    traces.push_back(std::string(v->request.variableName) + " = " + (v->request.expression ? v->request.expression : "-"));
  // A dash stands for a null expression, which means a plain variable; DB(V(OUT)) is one of these
  // too. The expression of GAIN keeps its name and equals sign.
  EXPECT_EQ(traces, (std::vector<std::string>{"V(OUT) = -", "{V(A)-V(B)} = V(A)-V(B)", "GAIN = GAIN=V(OUT)/V(IN)",
                                              "{V(A)*2} = V(A)*2", "{-V(OUT)} = -V(OUT)", "V(N1-2) = -",
                                              "{1E-3*I(R1)} = 1E-3*I(R1)", "DB(V(OUT)) = -"}));
}

TEST_F(AutoplotDialogsTest, ThirtyTwoSetupsMadeInTheDialogRoundTripThroughTheFile) {
  dialogs_.Expect(kGraphDialog, [this](FakeSetupForm& f) {
    for (int g = 0; g < kMaxAutoplotGraphs; ++g) {
      f.Type(123, "Graph " + std::to_string(g + 1));
      // Goes round the seven analyses in turn. Set-up 32 has g = 31, and 1 + 31 % 7 = 4, the
      // choice behind the NOISE lines expected below.
      f.Choose(107, 1 + g % 7);
      // Set-up 5 takes 17 traces: its room grows past the first 16.
      for (int t = 0; t < (g == 4 ? 17 : 1); ++t)
        AddPlot(f, [g, t](FakeSetupForm& d) {
          d.Type(102, "V(N" + std::to_string(g) + "_" + std::to_string(t) + ")\nV(REF)");
          return OkResult(d);
        });
      // No click after the last set-up, since that would already ask for the 33rd, which is tried
      // on its own below.
      if (g + 1 < kMaxAutoplotGraphs) f.Click(111);
    }
    EXPECT_EQ(Doc().gAutoplotCount, 32);
    EXPECT_TRUE(messages_->Shown().empty());
    f.Click(111);  // the 33rd is refused
    EXPECT_EQ(messages_->LastText(), "Number of autoplot setups exceed maximum allowed");
    EXPECT_EQ(Doc().gAutoplotCount, 32);
    EXPECT_EQ(f.Label(101), "Enable autoplot graph setup #32");
    return OkResult(f);
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
  EXPECT_EQ(Graph(4).traceCount, 17);
  // The seventeenth trace made the room grow by five, from 16 to 21.
  EXPECT_EQ(Graph(4).traceCapacity, 21);
  const std::string lines = Lines();
  EXPECT_NE(lines.find("* Autoplot graph #32\n#AUTOPLOT NOISE XLABEL=\"Graph 32\"\n#AUTOPLOT  NOISE V(N31_0) V(REF)\n"),
            std::string::npos)
      << lines;

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(WriteSimsetBlock(file, Doc()).code, simset_err::kWriteOk);
  // A freshly started editor reads it back whole.
  FreeSimulationSetup();
  // The old set-ups are freed by now, so whatever matches below came from the file and not from
  // memory.
  InitSimulationSetup();
  ResetSimulationSetup();
  // Besides going back to the start, this is the positioning call that C requires between writing
  // to a stream and reading from it.
  std::rewind(file);
  ASSERT_EQ(ReadSimsetBlock(file, Doc()).code, simset_err::kReadOk);
  std::fclose(file);
  EXPECT_EQ(Doc().gAutoplotCount, 32);
  // The index of the current set-up counts from 0 and is kept in the file as well: the last of 32
  // is 31.
  EXPECT_EQ(Doc().gAutoplotCurrent, 31);
  EXPECT_EQ(Graph(4).traceCount, 17);
  EXPECT_EQ(Lines(), lines);
}

TEST_F(AutoplotDialogsTest, SteppingAndDeletingSetups) {
  dialogs_.Expect(kGraphDialog, [this](FakeSetupForm& f) {
    for (const char* label : {"A", "B", "C"}) {
      // Set-up 1 is there from the start, so only B and C need the button.
      if (label[0] != 'A') f.Click(111);
      f.Type(123, label);
    }
    EXPECT_TRUE(f.IsEnabled(112));
    EXPECT_FALSE(f.IsEnabled(113));
    EXPECT_FALSE(f.IsEnabled(118));  // no trace to edit or delete
    EXPECT_FALSE(f.IsEnabled(119));
    f.Click(112);
    f.Click(112);
    EXPECT_EQ(f.Text(123), "A");
    EXPECT_FALSE(f.IsEnabled(112));
    f.Click(113);
    EXPECT_EQ(f.Text(123), "B");
    // The queued answer serves one box only: the first delete is cancelled, and the second click
    // gets the default OK.
    messages_->QueueAnswer(qv::BoxAnswer::Cancel);
    f.Click(114);
    EXPECT_EQ(Doc().gAutoplotCount, 3);
    f.Click(114);  // answered OK
    EXPECT_EQ(messages_->LastText(), "Are you sure you want to delete autoplot setup?");
    EXPECT_EQ(Doc().gAutoplotCount, 2);
    // C has moved down into B's place, so the dialog stays at #2 and shows other contents.
    EXPECT_EQ(f.Text(123), "C");
    EXPECT_EQ(f.Label(101), "Enable autoplot graph setup #2");
    f.Click(114);  // the last one: the index drops
    EXPECT_EQ(f.Text(123), "A");
    return 0;
  });
  // Cancel keeps what the buttons did; the state stays never set up.
  EXPECT_EQ(AutoplotDialog(nullptr), 0);
  EXPECT_EQ(Doc().gAutoplotState, -1);
  EXPECT_EQ(Doc().gAutoplotCount, 1);
  EXPECT_STREQ(Graph(0).xLabel, "A");
  // The place behind the last set-up is emptied but still has an array for traces.
  EXPECT_STREQ(Graph(1).xLabel, "");
  EXPECT_NE(Graph(1).traces, nullptr);
}

TEST_F(AutoplotDialogsTest, TracesAddedEditedAndDeleted) {
  dialogs_.Expect(kGraphDialog, [this](FakeSetupForm& f) {
    // Cancel after "Add Plot" adds nothing.
    AddPlot(f, [](FakeSetupForm& t) {
      t.Type(102, "V(X)");
      return 0;
    });
    EXPECT_EQ(Graph(0).traceCount, 0);
    // An empty variables box stores the trace disabled.
    AddPlot(f, [](FakeSetupForm& t) {
      t.Type(102, "  \n");
      return OkResult(t);
    });
    // Without a typed description the variables make one.
    AddPlot(f, [](FakeSetupForm& t) {
      // The blank line is skipped, and the two names on the last line stay together as one entry.
      t.Type(102, "V(A)\n\nV(B) V(C)");
      t.Click(109);
      t.Click(110);
      t.Type(107, "5");
      return OkResult(t);
    });
    EXPECT_EQ(f.Items(116), (std::vector<std::string>{"-: ", "+:  V(A) V(B) V(C) "}));
    EXPECT_EQ(f.Selection(116), 1);
    EXPECT_TRUE(f.IsEnabled(118));
    // Edit: the trace dialog shows the entry per line and no built
    // description.
    f.Choose(116, 1);
    dialogs_.Expect(kTraceDialog, [](FakeSetupForm& t) {
      EXPECT_EQ(t.Text(102), "V(A)\nV(B) V(C)\n");
      EXPECT_EQ(t.Text(104), "");
      EXPECT_TRUE(t.Checked(109));
      EXPECT_FALSE(t.Checked(110));
      EXPECT_EQ(t.Text(107), "5");
      t.Type(105, "Volts");
      t.Choose(103, 8);
      return OkResult(t);
    });
    f.Click(118);
    EXPECT_EQ(f.Focused(), 1);
    // With a Y label given, the trace is listed under that label instead of under its variables.
    EXPECT_EQ(f.Items(116)[1], "+#8: Volts");
    // Delete the first; the current trace drops to it.
    f.Choose(116, 0);
    f.Click(119);
    EXPECT_EQ(f.Items(116), std::vector<std::string>{"+#8: Volts"});
    return OkResult(f);
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
  const AutoplotGraphSetup& g = Graph(0);
  ASSERT_EQ(g.traceCount, 1);
  EXPECT_EQ(g.traces[0].yRangeFixed, 1);
  EXPECT_EQ(g.traces[0].yMax, 5);
  // Entries are counted, not names: V(B) V(C) was typed on one line and is one entry, though the
  // netlist line below has all three names.
  EXPECT_EQ(g.traces[0].variables.count, 2);
  // Only the upper limit was typed, so the fields left empty print as 9.99E+299. No analysis was
  // chosen, hence the gap before the 8.
  EXPECT_EQ(Lines(),
            "#AUTOPLOT  8 YLABEL=\"Volts\" \n#AUTOPLOT  8 YLOG YAXIS=(9.99E+299,5,9.99E+299) V(A) V(B) V(C)\n");
}

TEST_F(AutoplotDialogsTest, OtherChartKindsStoreNoAnalysisOrXVariable) {
  AutoplotGraphSetup& g = Graph(0);
  Doc().gAutoplotCount = 1;
  // Filled in beforehand so that the change to a Smith chart has an analysis and an X variable to
  // clear.
  g.analysis = 2;
  g.axisScale = 1;
  std::snprintf(g.xVariable, sizeof g.xVariable, "V(IN)");
  dialogs_.Expect(kGraphDialog, [this](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(110), "V(IN)");
    EXPECT_EQ(f.Selection(107), 2);
    f.Click(104);  // Smith chart
    EXPECT_EQ(f.Text(110), "");
    EXPECT_EQ(f.Selection(107), 0);
    for (int id : {110, 107, 109}) EXPECT_FALSE(f.IsEnabled(id));
    f.Click(120);
    f.Type(108, "0");
    f.Type(121, "1");
    f.Type(122, "0.25");
    AddPlot(f, [](FakeSetupForm& t) {
      EXPECT_FALSE(t.IsEnabled(103));  // no plot number for charts
      t.Type(102, "S11");
      return OkResult(t);
    });
    return OkResult(f);
  });
  ASSERT_EQ(AutoplotDialog(nullptr), 1);
  EXPECT_EQ(g.chartKind, 1);
  EXPECT_EQ(g.analysis, 0);
  EXPECT_STREQ(g.xVariable, "");
  EXPECT_EQ(Lines(), "#AUTOPLOT  XAXIS=(0,1,0.25)\n#AUTOPLOT SMITHCHART S11\n");
}

TEST_F(AutoplotDialogsTest, WithoutTraceRoomTheDialogRefuses) {
  // Takes the trace arrays away while the state still says set up. The dialog has to notice this
  // by itself, report it and put the state back to -1.
  FreeAutoplotTraces(Doc());
  Doc().gAutoplotState = 0;
  EXPECT_EQ(AutoplotDialog(nullptr), 0);
  EXPECT_EQ(messages_->LastText(), "Cannot setup autoplot - memory not allocated");
  EXPECT_EQ(Doc().gAutoplotState, -1);
  EXPECT_EQ(PlotSetupDialog(nullptr, nullptr, 0), -1);
}

}  // namespace
