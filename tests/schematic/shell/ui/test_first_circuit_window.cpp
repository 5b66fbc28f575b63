// A first circuit in galder32 as a new user makes it, with the mouse and the
// keyboard only: from a blank page, an RC low-pass placed from the Insert
// Part dialog, wired, its output labelled, its values and its source set in
// the part dialogs, a transient, an AC sweep and an autoplot graph set up,
// saved and run. The netlist must say what the RC example says, the file
// must read back as it was drawn, and the engine's AC results must put the
// corner where 1/(2 pi R C) puts it. Every step is saved as a picture.
//
// The test only points, clicks and types through the display's input (the
// modal dialogs are answered the same way by a timer that finds the dialog
// on top); a click on a control that opens a dialog of its own is queued as
// the control's event, since the nested dialog's loop must not run inside
// the timer that answers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "common/program_start.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/sheet_window.h"
#include "tests/common/temp_folder.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/support/foreign_windows.h"
#include "tests/support/gui_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

wxUIActionSimulator& Input() {
  static wxUIActionSimulator input;
  return input;
}

// The pointer goes to a screen point in two moves, so that the window under
// it sees a move inside it.
void PointTo(const wxPoint& p) {
  Input().MouseMove(p.x - 5, p.y - 3);
  qvtest::PumpEvents(60);
  Input().MouseMove(p);
  qvtest::PumpEvents(120);
}

// A click on a control where a user clicks it: a check box or radio button
// on its box, anything else in its middle.
void ClickOn(wxWindow* control) {
  const wxRect r = control->GetScreenRect();
  const bool box = wxDynamicCast(control, wxCheckBox) || wxDynamicCast(control, wxRadioButton);
  PointTo(wxPoint(box ? r.x + std::min(8, r.width / 2) : r.x + r.width / 2, r.y + r.height / 2));
  Input().MouseClick();
  qvtest::PumpEvents(120);
}

// Typed into a field of a dialog: a click into it, everything in it
// selected with Ctrl+A and the text typed over it.
void TypeInto(wxWindow* dialog, int id, const std::string& text) {
  auto* field = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
  ASSERT_NE(field, nullptr) << "no field " << id << " in " << dialog->GetLabel();
  ClickOn(field);
  Input().Char('a', wxMOD_CONTROL);
  qvtest::PumpEvents(50);
  Input().Text(text.c_str());
  qvtest::PumpUntil([&] { return field->GetValue() == wxString::FromUTF8(text.c_str()); }, 5000);
  EXPECT_EQ(field->GetValue(), wxString::FromUTF8(text.c_str())) << "field " << id << " of " << dialog->GetLabel();
}

// A click on a check box, radio button or button whose handler opens another
// dialog: the click is queued as the control's own event.
void PressOpening(wxWindow* dialog, int id) {
  wxWindow* control = dialog->FindWindow(id);
  ASSERT_NE(control, nullptr) << "no control " << id << " in " << dialog->GetLabel();
  wxEventType type = wxEVT_BUTTON;
  int checked = 0;
  if (auto* box = wxDynamicCast(control, wxCheckBox)) {
    box->SetValue(!box->GetValue());
    checked = box->GetValue();
    type = wxEVT_CHECKBOX;
  } else if (auto* radio = wxDynamicCast(control, wxRadioButton)) {
    radio->SetValue(true);
    checked = 1;
    type = wxEVT_RADIOBUTTON;
  }
  auto* event = new wxCommandEvent(type, id);
  event->SetEventObject(control);
  event->SetInt(checked);
  control->GetEventHandler()->QueueEvent(event);
}

// A choice list set to an entry, as the user picks it from its list.
void Choose(wxWindow* dialog, int id, const wxString& entry) {
  auto* choice = wxDynamicCast(dialog->FindWindow(id), wxChoice);
  ASSERT_NE(choice, nullptr) << "no list " << id << " in " << dialog->GetLabel();
  const int index = choice->FindString(entry);
  ASSERT_NE(index, wxNOT_FOUND) << entry;
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(event);
}

void PressEnter() {
  Input().Char(WXK_RETURN);
  qvtest::PumpEvents(100);
}

wxDialog* TopModalDialog() {
  wxDialog* top = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = wxDynamicCast(w, wxDialog); d && d->IsModal() && d->IsShown()) top = d;
  return top;
}

// Answers the modal dialogs in the order the test expects them: each step
// waits for a dialog of its title on top, fills it in, saves its picture and
// ends it (or opens the next dialog from it). A dialog no step expected is a
// failure and is cancelled, so that the test cannot hang on it.
class DialogHand : public wxTimer {
 public:
  using Act = std::function<void(wxDialog&)>;
  explicit DialogHand(std::function<std::string(const std::string&)> shotName) : shotName_(std::move(shotName)) {}

  void Expect(const std::string& title, const std::string& shot, Act fill, Act finish) {
    steps_.push_back({title, shot, std::move(fill), std::move(finish)});
  }
  bool Done() const { return steps_.empty() && !TopModalDialog(); }
  std::string Waiting() const { return steps_.empty() ? std::string() : steps_.front().title; }

  void Notify() override {
    if (busy_) return;
    wxDialog* top = TopModalDialog();
    if (!top) {
      seen_ = nullptr;
      sawOther_ = true;
      return;
    }
    // The dialog just answered may still be closing, or opening another.
    if (top == last_ && !sawOther_) return;
    if (top != seen_) {
      seen_ = top;
      seenTicks_ = 0;
    }
    if (++seenTicks_ < 3) return;
    busy_ = true;
    if (steps_.empty() || top->GetTitle() != wxString::FromUTF8(steps_.front().title.c_str())) {
      ADD_FAILURE() << "dialog \"" << top->GetTitle() << "\" came where "
                    << (steps_.empty() ? std::string("none") : "\"" + steps_.front().title + "\"") << " was expected";
      top->EndModal(wxID_CANCEL);
    } else {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      top->Raise();
      if (step.fill) step.fill(*top);
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(top, shotName_(step.shot)).empty());
      if (step.finish) step.finish(*top);
    }
    last_ = top;
    sawOther_ = false;
    busy_ = false;
  }

 private:
  struct Step {
    std::string title, shot;
    Act fill, finish;
  };
  std::function<std::string(const std::string&)> shotName_;
  std::deque<Step> steps_;
  wxDialog* last_ = nullptr;
  wxDialog* seen_ = nullptr;
  int seenTicks_ = 0;
  bool sawOther_ = true;
  bool busy_ = false;
};

// --- Netlists ----------------------------------------------------------------

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The statements of a netlist after its title line, continuation lines
// joined.
std::vector<std::string> Statements(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string title;
  std::getline(in, title);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '+' && !out.empty())
      out.back() += " " + line.substr(1);
    else
      out.push_back(line);
  }
  return out;
}

// The nodes an element of this letter has before its value.
int NodeCount(char letter) {
  switch (letter) {
    case 'Q':
    case 'J': return 3;
    case 'M':
    case 'E':
    case 'G':
    case 'S':
    case 'T': return 4;
    default: return 2;
  }
}

struct NetlistShape {
  std::vector<std::string> elements;
  std::vector<std::string> analyses;
};

// The element lines with their references cut to the letter, in an order
// that does not depend on how they were drawn, and their nodes renamed in
// the order they first come in that order (ground stays 0); the analysis
// lines as they stand.
NetlistShape ShapeOf(const std::string& netlist) {
  struct Element {
    std::string key;
    std::vector<std::string> nodes;
    std::vector<std::string> rest;
  };
  std::vector<Element> elements;
  NetlistShape shape;
  for (const std::string& s : Statements(netlist)) {
    std::vector<std::string> t = Tokens(s);
    if (t.empty()) continue;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0][0])));
    if (first == '.') {
      std::string word = t[0];
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const char* analysis : {".OP", ".DC", ".TRAN", ".AC", ".NOISE", ".TF", ".SENS", ".DISTO", ".FOUR"})
        if (word == analysis) shape.analyses.push_back(s);
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(first))) continue;
    Element e;
    const std::size_t nodes = std::min<std::size_t>(NodeCount(first), t.size() - 1);
    e.nodes.assign(t.begin() + 1, t.begin() + 1 + nodes);
    e.rest.assign(t.begin() + 1 + nodes, t.end());
    e.key = std::string(1, first);
    for (const std::string& r : e.rest) e.key += " " + r;
    elements.push_back(e);
  }
  std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) { return a.key < b.key; });
  std::map<std::string, std::string> names{{"0", "0"}};
  for (const Element& e : elements) {
    std::string line = e.key.substr(0, 1);
    for (const std::string& n : e.nodes) {
      if (!names.count(n)) names[n] = "N" + std::to_string(names.size());
      line += " " + names[n];
    }
    line += e.key.substr(1);
    shape.elements.push_back(line);
  }
  return shape;
}

// A document dump without what a read takes from the file and its path
// rather than from the drawing: the version the file was written by, where
// each symbol came from (the library while drawing, the file once read) and
// the title block's file line.
std::string DrawingOf(const std::string& dump) {
  static const std::regex source(R"(^(  symbol \d+ ".*") source \d+$)");
  std::istringstream in(dump);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("schematic version ", 0) == 0 || line.rfind("  title 2 \"File: ", 0) == 0) continue;
    out += std::regex_replace(line, source, "$1") + "\n";
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The x where the sampled curve first crosses level (linear between points).
double Crossing(const std::vector<double>& x, const std::vector<double>& y, double level) {
  for (std::size_t i = 1; i < x.size(); ++i)
    if ((y[i - 1] - level) * (y[i] - level) <= 0 && y[i] != y[i - 1])
      return x[i - 1] + (level - y[i - 1]) * (x[i] - x[i - 1]) / (y[i] - y[i - 1]);
  return NAN;
}

// --- The test ----------------------------------------------------------------

class FirstCircuitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    env_.Set("QV_BUS_DIR", folder_ / "bus");
    // The engine opens the viewer on the results, as it does for a user.
    viewerOn_ = std::make_unique<qvtest::ScopedEnv>("QV_NO_VIEWER", nullptr);
  }
  void TearDown() override {
    hand_.Stop();
    for (const qvtest::ForeignWindow& w : viewers_) qvtest::EndWindowProgram(w, folder_.path());
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    ClearPart(&View().gPendingPart);
    FreePartList();
    FreeWireList();
    FreeJunctionList();
    FreeNodeLabelList();
    viewerOn_.reset();
  }

  std::string ShotName(const std::string& what) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++shots_);
    return std::string("first_circuit_") + number + "_" + what;
  }
  // The editor as the user sees it: tool bar, page and status bar.
  void Shot(const std::string& what) {
    MainFrame* frame = run_.frame;
    EXPECT_FALSE(
        qvtest::SaveStackedScreenshot({frame->Toolbar(), frame->Sheet(), frame->GetStatusBar()}, ShotName(what))
            .empty());
  }

  // The screen point of a schematic point, off the grid point by a few
  // pixels as a hand is: the editor snaps it.
  wxPoint ScreenOf(SchPoint p) {
    int dx = 0, dy = 0;
    SchematicToDevice(p.x, p.y, &dx, &dy);
    return sheet_->ClientToScreen(wxPoint(dx + 2, dy - 2));
  }
  void PointAt(SchPoint p) { PointTo(ScreenOf(p)); }
  void ClickAt(SchPoint p) {
    PointAt(p);
    Input().MouseClick();
    qvtest::PumpEvents(150);
  }
  void RightClick() {
    Input().MouseClick(wxMOUSE_BTN_RIGHT);
    qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 5000);
    EXPECT_EQ(View().gEditState, EditIdle);
  }
  // A key typed with the pointer over the page; true when its dialogs, if
  // it opened any, were all answered.
  bool Key(int key, int modifiers = wxMOD_NONE) {
    Input().Char(key, modifiers);
    qvtest::PumpEvents(150);
    return WaitForDialogs();
  }
  // A dialog left open is cancelled, so that a failed step cannot hang the
  // test.
  bool WaitForDialogs() {
    const bool done = qvtest::PumpUntil([&] { return hand_.Done(); }, 60000);
    EXPECT_TRUE(done) << "still waiting for \"" << hand_.Waiting() << "\"";
    for (int i = 0; !done && i < 10 && TopModalDialog(); ++i) {
      wxDialog* open = TopModalDialog();
      ADD_FAILURE() << "dialog \"" << open->GetTitle() << "\" left open";
      open->EndModal(wxID_CANCEL);
      qvtest::PumpEvents(300);
    }
    return done;
  }
  void DoubleClickAt(SchPoint p) {
    PointAt(p);
    Input().MouseDblClick();
    qvtest::PumpEvents(150);
    WaitForDialogs();
  }

  // Insert Part: the part's name typed into the dialog's name field, Enter,
  // and the part dropped at each point; a right click ends the tool.
  void PlaceParts(const std::string& name, std::initializer_list<SchPoint> at) {
    hand_.Expect(
        "Insert Part", "insert_" + name, [&](wxDialog& d) { TypeInto(&d, 150, name); },
        [](wxDialog&) { PressEnter(); });
    ASSERT_TRUE(Key(WXK_INSERT));
    ASSERT_EQ(View().gEditState, EditPlacePart) << name;
    for (SchPoint p : at) {
      const int before = Doc().gPartCount;
      ClickAt(p);
      qvtest::PumpUntil([&] { return Doc().gPartCount == before + 1; }, 5000);
      ASSERT_EQ(Doc().gPartCount, before + 1) << name;
    }
    RightClick();
    Shot("placed_" + name);
  }

  PartRecord* PartAt(SchPoint p) {
    for (PartRecord* part = Doc().gPartListHead; part; part = part->next)
      if (part->x == p.x && part->y == p.y) return part;
    return nullptr;
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  std::unique_ptr<qvtest::ScopedEnv> viewerOn_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
  SheetWindow* sheet_ = nullptr;
  int shots_ = 0;
  DialogHand hand_{[this](const std::string& what) { return ShotName(what); }};
  std::vector<qvtest::ForeignWindow> viewers_;
};

TEST_F(FirstCircuitWindowTest, AnRcLowPassFromABlankPageToItsPlots) {
  if (!qvtest::ForeignWindowToolsPresent()) GTEST_SKIP() << "no display tools to find the viewer";
  run_ = StartSchematicEditor("");
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 5000);
  frame->Raise();
  qvtest::PumpEvents(300);
  sheet_ = frame->Sheet();
  hand_.Start(50);

  // The layout of the RC example, put where the page shows it.
  const int left = (View().gViewOrigin.x + 120) / 8 * 8, top = (View().gViewOrigin.y + 120) / 8 * 8;
  auto at = [&](int x, int y) { return SchPoint{left + x, top + y}; };
  const SchPoint v1 = at(0, 32), r1 = at(160, 0), c1 = at(288, 32);
  const SchPoint in = at(0, 0), outPin = at(288, 8);
  const SchPoint vGround = at(0, 64), cGround = at(288, 56);

  ClickAt(at(200, 200));  // the page takes the keys
  Shot("blank_page");
  ASSERT_NO_FATAL_FAILURE(PlaceParts("V", {v1}));
  ASSERT_NO_FATAL_FAILURE(PlaceParts("R", {r1}));
  ASSERT_NO_FATAL_FAILURE(PlaceParts("CV", {c1}));
  ASSERT_NO_FATAL_FAILURE(PlaceParts("GND", {vGround, cGround}));
  ASSERT_EQ(Doc().gPartCount, 5);
  PartRecord* v = PartAt(v1);
  PartRecord* r = PartAt(r1);
  PartRecord* c = PartAt(c1);
  ASSERT_TRUE(v && r && c) << "a part was not dropped on the grid point under the pointer";
  EXPECT_STREQ(v->reference, "V1");
  EXPECT_STREQ(r->reference, "R1");
  EXPECT_STREQ(c->reference, "C1");

  // Wires: the source to the resistor, and the resistor round the corner to
  // the capacitor (along first, then down).
  ASSERT_TRUE(Key('W'));
  ASSERT_EQ(View().gEditState, EditDrawWire);
  ClickAt(in);
  PointAt(at(64, 0));
  ClickAt(at(128, 0));
  qvtest::PumpUntil([] { return Doc().gWireCount == 1; }, 5000);
  ClickAt(at(192, 0));
  PointAt(at(240, 0));
  PointAt(at(288, 0));
  ClickAt(outPin);
  qvtest::PumpUntil([] { return Doc().gWireCount == 3; }, 5000);
  EXPECT_EQ(Doc().gWireCount, 3);
  RightClick();
  Shot("wired");

  // The output node labelled on its wire.
  hand_.Expect(
      "Label Node", "label_name", [](wxDialog& d) { TypeInto(&d, 100, "OUT"); }, [](wxDialog&) { PressEnter(); });
  ASSERT_TRUE(Key('L'));
  ASSERT_EQ(View().gEditState, EditPlaceLabel);
  PointAt(at(232, -8));
  ClickAt(at(232, 0));
  qvtest::PumpUntil([] { return Doc().gLabelCount == 1; }, 5000);
  ASSERT_EQ(Doc().gLabelCount, 1);
  RightClick();
  Shot("labelled");

  // The values in the parts' own dialogs, opened with a double click.
  hand_.Expect(
      "Part Attributes - [R]", "resistor", [](wxDialog& d) { TypeInto(&d, 102, "1k"); },
      [](wxDialog&) { PressEnter(); });
  DoubleClickAt(at(164, 0));
  EXPECT_STREQ(r->value, "1k");
  hand_.Expect(
      "Part Attributes - [CV]", "capacitor", [](wxDialog& d) { TypeInto(&d, 102, "1u"); },
      [](wxDialog&) { PressEnter(); });
  DoubleClickAt(at(292, 32));
  EXPECT_STREQ(c->value, "1u");

  hand_.Expect(
      "Independent Source Setup", "source",
      [](wxDialog& d) {
        auto* dc = wxDynamicCast(d.FindWindow(102), wxCheckBox);
        ASSERT_NE(dc, nullptr);
        if (dc->GetValue()) ClickOn(dc);
        ClickOn(d.FindWindow(104));
        TypeInto(&d, 105, "1");
      },
      [](wxDialog& d) { PressOpening(&d, 112); });
  hand_.Expect(
      "PULSE Source Setup", "source_pulse",
      [](wxDialog& d) {
        const char* values[] = {"0", "1", "0", "1u", "1u", "10m", "20m"};
        for (int i = 0; i < 7; ++i) TypeInto(&d, 101 + i, values[i]);
      },
      [](wxDialog&) { PressEnter(); });
  hand_.Expect("Independent Source Setup", "source_done", nullptr, [](wxDialog&) { PressEnter(); });
  DoubleClickAt(at(4, 32));
  Shot("values_set");

  // The analyses: each option's box opens its set-up the first time.
  hand_.Expect("Simulation Setup", "setup", nullptr, [](wxDialog& d) { PressOpening(&d, 110); });
  hand_.Expect(
      "Transient Analysis (.TRAN) Setup", "setup_transient",
      [](wxDialog& d) {
        TypeInto(&d, 101, "10u");
        TypeInto(&d, 102, "5m");
        TypeInto(&d, 103, "10u");
      },
      [](wxDialog&) { PressEnter(); });
  hand_.Expect("Simulation Setup", "setup_with_transient", nullptr, [](wxDialog& d) { PressOpening(&d, 111); });
  hand_.Expect(
      "AC Sweep (.AC) Setup", "setup_ac",
      [](wxDialog& d) {
        TypeInto(&d, 104, "50");
        TypeInto(&d, 105, "1");
        TypeInto(&d, 106, "100k");
      },
      [](wxDialog&) { PressEnter(); });
  hand_.Expect("Simulation Setup", "setup_with_ac", nullptr, [](wxDialog& d) { PressOpening(&d, 118); });
  hand_.Expect(
      "Autoplot Graph Setup", "setup_autoplot",
      [](wxDialog& d) {
        Choose(&d, 107, "AC sweep");
        Choose(&d, 109, "X-log");
        TypeInto(&d, 123, "Frequency");
      },
      [](wxDialog& d) { PressOpening(&d, 117); });
  hand_.Expect(
      "Plot Traces and Options Setup", "setup_autoplot_trace",
      [](wxDialog& d) {
        TypeInto(&d, 102, "VDB(OUT)");
        TypeInto(&d, 105, "Gain (dB)");
      },
      [](wxDialog& d) { ClickOn(d.FindWindow(wxID_OK)); });
  hand_.Expect("Autoplot Graph Setup", "setup_autoplot_done", nullptr,
               [](wxDialog& d) { ClickOn(d.FindWindow(wxID_OK)); });
  hand_.Expect("Simulation Setup", "setup_done", nullptr, [](wxDialog&) { PressEnter(); });
  ASSERT_TRUE(Key(WXK_F8));
  const SimulationSetup& setup = Doc().gSimSetup;
  EXPECT_EQ(setup.tranState, 1);
  EXPECT_EQ(setup.acState, 1);
  EXPECT_EQ(Doc().gAutoplotState, 1);
  EXPECT_EQ(setup.active, 1);
  ASSERT_EQ(Doc().gAutoplotCount, 1);
  EXPECT_EQ(Doc().gAutoplotGraphs[0].traceCount, 1);

  // Saved under the name the new page has.
  const std::string saved = Doc().gSchematicPath;
  EXPECT_EQ(saved, folder_ / "project/untitled.sch");
  ASSERT_TRUE(Key('s', wxMOD_CONTROL));
  qvtest::PumpUntil([] { return Doc().gModifiedCount == 0; }, 5000);
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(Doc().gModifiedCount, 0);
  const std::string drawn = DumpSchematicDocument();
  Shot("saved");

  // F9: the engine runs and opens the viewer on its results.
  ASSERT_TRUE(Key(WXK_F9));
  qvtest::PumpUntil(
      [&] {
        viewers_ = qvtest::WindowsTitled("Orlenta - untitled.OUT", folder_.path());
        return !viewers_.empty();
      },
      60000);
  ASSERT_FALSE(viewers_.empty()) << "no viewer window\n" << folder_.Read("project/untitled.OUT");
  qvtest::PumpEvents(1500);  // the plots are drawn
  EXPECT_FALSE(qvtest::SaveForeignScreenshot(qvtest::CaptureScreen(), viewers_[0], ShotName("viewer_plots")).empty());
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;

  // The netlist says what the RC example's says.
  qvtest::TempFolder example;
  fs::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch", example / "rc_lowpass.sch");
  qv::StartOptions options;
  options.workingDir = example.path();
  options.stdoutPath = options.stderrPath = example / "qvnetlist.log";
  ASSERT_EQ(qv::RunProgramAndWait({kBinDir + "/qvnetlist", "rc_lowpass.sch"}, options).exitCode, 0)
      << example.Read("qvnetlist.log");
  const NetlistShape expected = ShapeOf(example.Read("rc_lowpass.CIR"));
  const NetlistShape made = ShapeOf(folder_.Read("project/untitled.CIR"));
  EXPECT_EQ(Joined(made.elements), Joined(expected.elements)) << folder_.Read("project/untitled.CIR");
  EXPECT_EQ(Joined(made.analyses), Joined(expected.analyses)) << folder_.Read("project/untitled.CIR");
  EXPECT_EQ(expected.elements.size(), 3u);
  EXPECT_EQ(expected.analyses.size(), 2u);

  // The file reads back as the drawing was when it was saved.
  qv::StartOptions dumpOptions;
  dumpOptions.stdoutPath = folder_ / "dump.txt";
  dumpOptions.stderrPath = folder_ / "dump.err";
  ASSERT_EQ(qv::RunProgramAndWait({kBinDir + "/schdump", saved}, dumpOptions).exitCode, 0) << folder_.Read("dump.err");
  EXPECT_EQ(DrawingOf(folder_.Read("dump.txt")), DrawingOf(drawn));

  // The corner of the output, between the AC points, where the formula puts it.
  const std::string raw = folder_ / "project/untitled.RAW";
  std::vector<std::complex<double>> frequency, out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "AC Analysis", "frequency", frequency, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "AC Analysis", "v(out)", out, error)) << error;
  std::vector<double> f, gain;
  for (const auto& x : frequency) f.push_back(x.real());
  for (const auto& h : out) gain.push_back(20 * std::log10(std::abs(h)));
  const double corner = Crossing(f, gain, -10 * std::log10(2.0));
  const double formula = 1 / (2 * kPi * 1e3 * 1e-6);
  EXPECT_NEAR(corner, formula, 0.01 * formula);
}

}  // namespace
