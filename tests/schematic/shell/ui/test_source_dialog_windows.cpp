// The source and part dialogs in real windows: PULSE, SIN and PWL sources
// set through their dialogs' controls (a screenshot of each dialog for
// review) come out in the compiled netlist as the source statement writes
// them.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <deque>
#include <functional>
#include <string>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/library_link_dialog.h"
#include "schematic/shell/part_attribute_dialogs.h"
#include "schematic/shell/ui/setup_form_window.h"
#include "tests/schematic/simulation/compile_fixture.h"
#include "tests/support/dialog_events.h"
#include "tests/support/gui_test_support.h"

namespace {

using qvtest::Type;

using qvtest::Click;

// Plays the user's part in a chain of setup dialogs. A test queues one step for each dialog it
// expects, in the order they open, and then calls the shell function that opens the first. The
// runner installed in SetUp takes the front step for each dialog, shows the model in a real
// window, lets the step work the controls and presses OK. The sources are then compiled, so that
// what was typed can be checked in the netlist text.
class SourceDialogWindowsTest : public CompileFixture {
 protected:
  struct Step {
    std::string shot;
    std::function<void(SetupFormWindow&)> act;
  };
  void SetUp() override {
    CompileFixture::SetUp();
    std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Sources");
    // The call hands back the runner it replaces, which TearDown puts back. The lambda holds this,
    // so it must not stay installed after the fixture is gone.
    previous_ = SetSetupDialogRunner([this](void* owner, SetupDialogModel& model) {
      if (steps_.empty()) {
        // With no step left there is nobody to work the window, so the dialog is answered with 0,
        // as a refused OK is, and no window is made.
        ADD_FAILURE() << "unexpected dialog " << model.Layout().title;
        return 0;
      }
      // The step leaves the queue before its action runs: the action may open a further dialog,
      // which enters this runner again and must find its own step in front.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      auto* window = new SetupFormWindow(static_cast<wxWindow*>(owner), model);
      window->Show();
      qvtest::PumpEvents(150);
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(window, "schematic_source_" + step.shot).empty());
      step.act(*window);
      // A step may end the dialog itself (a double click on a list).
      bool ok = ended_ || window->PressOk();
      // Cleared for each dialog, so a nested dialog that ended itself does not spare the outer one
      // its OK.
      ended_ = false;
      EXPECT_TRUE(ok) << step.shot;
      // wxWidgets deletes a destroyed top-level window later, from the event loop; the short pump
      // gives it the chance before the caller goes on with its model.
      window->Destroy();
      qvtest::PumpEvents(20);
      return ok ? 1 : 0;
    });
  }
  void TearDown() override {
    SetSetupDialogRunner(std::move(previous_));
    EXPECT_TRUE(steps_.empty()) << "a dialog the test expected never opened";
    CompileFixture::TearDown();
  }
  void Expect(const std::string& shot, std::function<void(SetupFormWindow&)> act) {
    steps_.push_back({shot, std::move(act)});
  }
  // Pin 1 gets the node name and pin 2 goes to ground, which gives the "V1 A 0" order at the start
  // of the netlist line.
  PartRecord* Source(const char* symbol, const char* reference, const char* node, int x) {
    PartRecord* source = Place(symbol, reference, "", x, 0);
    Ground(source, 2);
    LabelPin(source, 1, node);
    return source;
  }
  // EditPartAttributes takes no part, so the selected part in the document tells it which one to
  // edit.
  void Edit(PartRecord* part) {
    View().gSelectMode = 0;
    Doc().gSelectedPart = part;
    EditPartAttributes(nullptr);
  }
  std::deque<Step> steps_;
  SetupDialogRunner previous_;
  // Set by a step that has closed its dialog by itself; the runner then skips PressOk.
  bool ended_ = false;
};

TEST_F(SourceDialogWindowsTest, PulseSineAndPwlSourcesReachTheNetlist) {
  PartRecord* pulse = Source("V", "V1", "A", 0);
  PartRecord* sine = Source("V", "V2", "B", 300);
  PartRecord* pwl = Source("I", "I1", "C", 600);

  // Control numbers belong to one dialog only: 101 holds the reference here and the first pulse
  // value in the next step.
  Expect("main_voltage", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(101), "V1");
    EXPECT_FALSE(w.IsEnabled(124));
    Click(&w, 112);
  });
  Expect("pulse", [](SetupFormWindow& w) {
    const char* values[] = {"0", "5", "1n", "1n", "1n", "0.5m", "1m"};
    // The seven values fill controls 101 to 107 in the order of the statement; "0.5m" at index 5
    // goes to 106.
    for (int i = 0; i < 7; ++i) Type(&w, 101 + i, values[i]);
  });
  Edit(pulse);

  // V2's line checked below has AC 1 before its SIN, though no step types that 1.
  Expect("main_sine", [](SetupFormWindow& w) {
    Click(&w, 104);
    Click(&w, 117);
  });
  Expect("sine", [](SetupFormWindow& w) {
    Type(&w, 101, "0");
    Type(&w, 102, "1");
    Type(&w, 103, "1k");
  });
  Edit(sine);

  // Control 124, disabled for the voltage source above, is enabled for a current source. The
  // clicks keep to the order of the queue, noise before PWL.
  Expect("main_current", [](SetupFormWindow& w) {
    EXPECT_TRUE(w.IsEnabled(124));
    Click(&w, 124);
    EXPECT_TRUE(w.IsEnabled(123));
    Click(&w, 123);
    Click(&w, 113);
  });
  Expect("noise", [](SetupFormWindow& w) {
    Click(&w, 159);
    EXPECT_EQ(w.Text(101), "Resistance*");
    Type(&w, 111, "1k");
  });
  Expect("pwl", [](SetupFormWindow& w) {
    Type(&w, 101, "0.5m");
    // Each line of this field comes out as a "+" continuation line of its own, and the 0.5m above
    // as TD=0.5m.
    Type(&w, 106, "0,0\n1m,1m\n2m,0");
  });
  Edit(pwl);

  Expect("part_attributes", [](SetupFormWindow& w) {
    EXPECT_EQ(w.GetTitle(), "Part Attributes - [RV]");
    Type(&w, 102, "2k");
  });
  PartRecord* load = Place("RV", "R1", "1k", 0, 200);
  LabelPin(load, 1, "A");
  Ground(load, 2);
  Edit(load);
  EXPECT_STREQ(load->value, "2k");

  ASSERT_EQ(Compile(0), 1);
  const std::string netlist = Netlist();
  // The searches match whole line ends with their exact spacing, so a change in the blanks the
  // netlist writer puts out fails here too.
  EXPECT_NE(netlist.find("V1 A 0 PULSE 0 5 1n 1n 1n 0.5m 1m \n"), std::string::npos) << netlist;
  EXPECT_NE(netlist.find("V2 B 0 AC 1   SIN 0 1 1k \n"), std::string::npos) << netlist;
  EXPECT_NE(netlist.find("I1 C 0 NOISE THERMAL 1k PWL TD=0.5m \n+ 0,0\n+ 1m,1m\n+ 2m,0\n"), std::string::npos)
      << netlist;
  EXPECT_NE(netlist.find("R1 A 0  2k  \n"), std::string::npos) << netlist;
}

TEST_F(SourceDialogWindowsTest, ModelLinksDialogLinksALibrarySection) {
  // Both sections define DX and differ only in IS, so the section name alone tells them apart.
  WriteSideFile("corners.lib", ".LIB TT\n.model DX D(IS=1e-14)\n.ENDL TT\n.LIB FF\n.model DX D(IS=1e-12)\n.ENDL FF\n");
  Expect("model_links", [this](SetupFormWindow& w) {
    // Every change is made at once: one Close button.
    ASSERT_NE(w.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(w.FindWindow(wxID_OK)->GetLabel(), "Close");
    EXPECT_EQ(w.FindWindow(wxID_CANCEL), nullptr);
    Type(&w, 105, Folder() + "/corners.lib");
    Click(&w, 155);
    Click(&w, 113);
    EXPECT_EQ(w.Text(112), "FF");
    Click(&w, 102);
    qvtest::PumpEvents(50);
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&w, "schematic_source_model_links_added").empty());
  });
  // This dialog opens while the step above is still running, which then finds FF in control 112.
  Expect("library_sections", [this](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(156), "Library sections found (2):");
    auto* list = wxDynamicCast(w.FindWindow(102), wxListBox);
    ASSERT_NE(list, nullptr);
    // Row 1, counted from 0, is FF. SetSelection sends no event, so the double click is built by
    // hand and carries the same row.
    list->SetSelection(1);
    wxCommandEvent event(wxEVT_LISTBOX_DCLICK, 102);
    event.SetEventObject(list);
    event.SetInt(1);
    // The double click stores as OK does (the window is not modal here, so
    // the step tells the runner that the dialog ended).
    list->GetEventHandler()->ProcessEvent(event);
    ended_ = true;
  });
  EditLibraryLinksDialog(nullptr);
  ASSERT_NE(Doc().gLibraryLinks.head, nullptr);
  // The link keeps the file name without the folder that was typed, then a bar and the section.
  EXPECT_STREQ(Doc().gLibraryLinks.head->path, "corners.lib|FF");
}

}  // namespace
