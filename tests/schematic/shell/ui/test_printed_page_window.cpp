// A schematic with arcs, texts and bias values printed by galder32 through
// the toolkit's own print dialog to a PDF, driven with the display's keys
// and mouse, and the printed page compared with the same page drawn into a
// bitmap by the same drawing code: every text the page shows stands where
// the drawing puts it (poppler's pdftotext reads the printed words and
// their boxes), and the AND gate's outline (its curved front, its right
// side and the start of its output lead) has its ink where the drawing has
// it (poppler's pdftoppm renders the printed page at the bitmap's size).
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/sheet_frame.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/printing.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/bias_file.h"
#include "tools/schematic_builder/schematic_builder.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/pages.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/simulation_setup.h"
#include "tests/schematic/bias_page_checks.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/print_dialog_steps.h"
#include "tests/support/program_process.h"
#include "tests/support/x_input.h"

namespace {

namespace fs = std::filesystem;

// The resolution both pictures of the page are compared at.
constexpr int kDpi = 100;

// A text on the page and the box it covers, in pixels of a page at kDpi.
struct PageText {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
  double CentreX() const { return (left + right) / 2; }
  double CentreY() const { return (top + bottom) / 2; }
};

// The wx target over the bitmap, noting every upright text it draws with
// the box the text covers on the device; at each text it asks where sheet
// boxes lie on the device, while the paint's mapping stands.
class TextNotingTarget : public qv::WxDrawTarget {
 public:
  using qv::WxDrawTarget::WxDrawTarget;
  void DrawText(int x, int y, std::string_view text) override {
    qv::WxDrawTarget::DrawText(x, y, text);
    if (whileDrawing) whileDrawing();
    if (text.empty()) return;
    const int turn = (Font().escapement % 3600 + 3600) % 3600;
    if (turn == 900) {
      // Reading upwards: its lower side to the right.
      const qv::TextSize size = TextExtent(text);
      const qv::DevicePoint o = qv::TextBoxOrigin(size, Metrics().ascent, HAlign(), VAlign(), 900);
      const double sx = MappingScaleX(), sy = MappingScaleY();
      const double left = MappingOrigin().x + (x + o.x) * sx, bottom = MappingOrigin().y + (y + o.y) * sy;
      upward.push_back({std::string(text), left, bottom - size.width * sy, left + size.height * sx, bottom});
      return;
    }
    if (turn != 0) return;
    const qv::TextSize size = TextExtent(text);
    const qv::DevicePoint o = qv::TextBoxOrigin(size, Metrics().ascent, HAlign(), VAlign(), 0);
    const double sx = MappingScaleX(), sy = MappingScaleY();
    const double left = MappingOrigin().x + (x + o.x) * sx, top = MappingOrigin().y + (y + o.y) * sy;
    texts.push_back({std::string(text), left, top, left + size.width * sx, top + size.height * sy});
  }
  std::vector<PageText> texts;
  std::vector<PageText> upward;  // the texts that read upwards
  std::function<void()> whileDrawing;
};

// A sheet box on the device of the paint under way.
wxRect OnDevice(int left, int top, int right, int bottom) {
  int x1, y1, x2, y2;
  SchematicToDevice(left, top, &x1, &y1);
  SchematicToDevice(right, bottom, &x2, &y2);
  return wxRect(wxPoint(std::min(x1, x2), std::min(y1, y2)), wxPoint(std::max(x1, x2), std::max(y1, y2)));
}

// The words pdftotext -bbox finds on the first page, in pixels at kDpi.
std::vector<PageText> PrintedWords(const std::string& pdf, const std::string& folder) {
  const std::string html = folder + "/words.html";
  qvtest::RunDecoder("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, html}, folder + "/pdftotext.txt");
  const std::string page = qvtest::ReadWholeFile(html);
  std::vector<PageText> words;
  const std::regex word(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  const double scale = kDpi / 72.0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), word); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back(
        {m[5], std::stod(m[1]) * scale, std::stod(m[2]) * scale, std::stod(m[3]) * scale, std::stod(m[4]) * scale});
  }
  return words;
}

// The paper's size in points as pdfinfo reads it; 0 x 0 when it cannot.
std::pair<double, double> PaperPoints(const std::string& pdf, const std::string& folder) {
  const std::string info = qvtest::RunDecoder("pdfinfo", {pdf}, folder + "/pdfinfo.txt");
  std::smatch m;
  if (!std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) return {0, 0};
  return {std::stod(m[1]), std::stod(m[2])};
}

// Ink: a pixel clearly darker than the white paper.
bool Ink(const wxImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return false;
  return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
}

bool InkNear(const wxImage& image, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (Ink(image, x + dx, y + dy)) return true;
  return false;
}

// The share of the ink of one picture inside the box that the other has
// within reach (1 where the first has none).
double InkFoundIn(const wxImage& from, const wxImage& in, const wxRect& box, int reach) {
  int ink = 0, found = 0;
  for (int y = box.GetTop(); y <= box.GetBottom(); ++y)
    for (int x = box.GetLeft(); x <= box.GetRight(); ++x) {
      if (!Ink(from, x, y)) continue;
      ++ink;
      if (InkNear(in, x, y, reach)) ++found;
    }
  return ink == 0 ? 1.0 : static_cast<double>(found) / ink;
}

// A blank page as File > New gives it, the symbol library open: what a
// new user starts a stage from (inside a ScopedSchematicState).
void StartBlankPage() {
  StartBlankSchematic();
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
}

class PrintedPageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = qvtest::MissingDecoders({"xdotool", "pdfinfo", "pdftotext", "pdftoppm"});
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    if (std::getenv("QV_TEST_WINDOW_MANAGER")) {
      ASSERT_TRUE(qvtest::WindowManagerRuns());
    }
    home_.emplace(folder_.path());
  }
  void TearDown() override { home_.reset(); }

  // The page as the print job paints it, drawn into a bitmap of the
  // paper's size at kDpi; the texts drawn go into texts, the gate's box
  // into gate.
  wxImage DrawnPage(const std::string& schematic, int width, int height, std::vector<PageText>* texts, wxRect* gate,
                    wxRect* titleBlock, std::vector<PageRun>* runs) {
    ScopedSchematicState state;
    SetDrawingDefaults();
    SymbolTableInit(0);
    NewTopLevelCircuit();
    EXPECT_EQ(StoreSchematicRead(ReadSchematicFile(schematic.c_str(), kReadDocument)), 1);
    SetSchematicPath(schematic.c_str());
    View().gPaintEnabled = 1;
    // View > Bias Voltages & Source Currents, as the key gives it.
    ToggleBiasVoltages(false);
    wxBitmap bitmap(width, height, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      TextNotingTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
      target.whileDrawing = [&] {
        const TitleBlockBox t = TitleBlockGeometry(Doc().gTitleBlock, Doc().gSheetSize, Doc().gBorderStyle);
        *titleBlock = OnDevice(t.left, t.top, t.right, t.bottom);
        for (const PartRecord* p = Doc().gPartListHead; p; p = p->next)
          if (std::string(p->reference) == "U1")
            *gate = OnDevice(p->x + p->box.x1, p->y + p->box.y1, p->x + p->box.x2, p->y + p->box.y2);
        *runs = PageRunsOnDevice();
      };
      PrintPage(&target, 0, 0, width, height);
      *texts = target.texts;
      upward_ = target.upward;
    }
    return bitmap.ConvertToImage();
  }

  std::string ProgramOutput() { return qvtest::ReadWholeFile(folder_ / "program.out"); }

  // galder32 on the schematic (its window titled after it), View > Bias
  // Voltages & Source Currents by its key, then File > Print to the PDF
  // through the toolkit's dialog; the PDF is kept for review beside the
  // screenshots under kept.
  void PrintWithBiasValues(const std::string& schematic, const char* title, const std::string& pdf,
                           const std::string& kept) {
    ASSERT_TRUE(program_.Start({kBinDir + "/galder32", schematic}, folder_ / "program.out"));
    const std::string window = qvtest::WaitForReadyWindow(program_.pid(), title, 30000);
    ASSERT_FALSE(window.empty()) << ProgramOutput();
    qvtest::PressKeys(window, {"alt+b"});
    qvtest::PumpEvents(500);
    const std::string dialog = qvtest::OpenPrintDialog(window);
    ASSERT_FALSE(dialog.empty()) << ProgramOutput();
    ASSERT_TRUE(qvtest::PrintToFile(dialog, pdf));
    ASSERT_TRUE(qvtest::PrintAllPages(dialog)) << "the print dialog took no Print";
    ASSERT_EQ(qvtest::WaitForPdf(pdf, folder_.path()), 1) << ProgramOutput();
    program_.End(20000);
    std::error_code ignored;
    fs::copy_file(pdf, qvtest::ScreenshotDir() + "/" + kept, fs::copy_options::overwrite_existing, ignored);
  }

  std::vector<PageText> upward_;
  qvtest::TempFolder folder_;
  std::optional<qvtest::ProgramHome> home_;
  qvtest::ProgramProcess program_;
};

// The example common-emitter stage with the operating point the engine
// gives it, on paper and on the screen: no value covers another text of the
// page (a part's name or value) or stands on another net's pin, and each is
// at its own net.
TEST_F(PrintedPageWindowTest, BjtStageBiasValuesStandClearOfThePartsTexts) {
  const std::string schematic = folder_ / "bjt_ce_amp.sch";
  fs::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/bjt_ce_amp.sch", schematic);
  qvtest::RunDecoder(kBinDir + "/qvnetlist", {schematic}, folder_ / "qvnetlist.txt");
  qvtest::RunDecoder(kBinDir + "/qvxspice", {folder_ / "bjt_ce_amp.CIR", "-batch"}, folder_ / "qvxspice.txt");
  ASSERT_TRUE(fs::exists(folder_ / "bjt_ce_amp.OPB")) << qvtest::ReadWholeFile(folder_ / "qvxspice.txt");
  const std::regex value(R"(-?[0-9.]+[fpnumkMG]?[VA])");
  for (const int dpi : {kDpi, 300}) {
    SCOPED_TRACE(dpi);
    std::vector<PageText> drawn;
    wxRect gate, titleBlock;
    std::vector<PageRun> runs;
    DrawnPage(schematic, 11 * dpi, static_cast<int>(8.5 * dpi), &drawn, &gate, &titleBlock, &runs);
    int values = 0;
    for (const PageText& v : drawn) {
      if (!std::regex_match(v.text, value)) continue;
      ++values;
      for (const PageText& o : drawn) {
        if (&o == &v) continue;
        const bool overlap = v.left < o.right && o.left < v.right && v.top < o.bottom && o.top < v.bottom;
        EXPECT_FALSE(overlap) << v.text << " at " << v.left << "," << v.top << "-" << v.right << "," << v.bottom
                              << " covers " << o.text << " at " << o.left << "," << o.top << "-" << o.right << ","
                              << o.bottom;
      }
    }
    EXPECT_GE(values, 5);
    // Nor does a voltage cross a part's outline (its leads run along it); a
    // current may stand at its own part.
    for (const PageText& v : drawn) {
      if (!std::regex_match(v.text, value) || v.text.back() != 'V') continue;
      for (const PageRun& r : runs) {
        if (!r.net.empty()) continue;
        const double left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2), top = std::min(r.y1, r.y2),
                     bottom = std::max(r.y1, r.y2);
        const bool crosses = v.left + 1 < right && left < v.right - 1 && v.top + 1 < bottom && top < v.bottom - 1;
        EXPECT_FALSE(crosses) << v.text << " at " << v.left << "," << v.top << "-" << v.right << "," << v.bottom
                              << " crosses the outline of " << r.part << " " << r.x1 << "," << r.y1 << "-" << r.x2
                              << "," << r.y2;
      }
    }
  }
}

// Common-emitter stages laid out as a new user draws them, with values at
// their nodes: none covers a text or crosses a part's outline on paper.
TEST_F(PrintedPageWindowTest, BjtStagesDrawnFromABlankPageKeepTheirValuesClear) {
  const std::regex value(R"(-?[0-9.]+[fpnumkMG]?[VA])");
  for (int variant = 0; variant < 6; ++variant) {
    SCOPED_TRACE(variant);
    const std::string schematic = folder_ / ("ce" + std::to_string(variant) + ".sch");
    {
      ScopedSchematicState state;
      StartBlankPage();
      if (HasFatalFailure()) return;
      SchematicBuilder b;
      const int qx = 480, qy = 400;
      PartRecord* q1 = b.Part("QNPN", "Q1", "2N2222", {qx, qy}).part();
      PartRecord* rc = b.Part("RV", "RC", "2.2k", {qx + 16 - 8 * (variant % 2), qy - 120}).part();
      PartRecord* rb = b.Part("RV", "RB", "470k", {qx - 120, qy - 120}).part();
      PartRecord* re = b.Part("RV", "RE", "1k", {qx + 16, qy + 120}).part();
      PartRecord* v1 = b.Part("V", "V1", "12", {qx - 240, qy}).part();
      ASSERT_TRUE(q1 && rc && rb && re && v1);
      const SchPoint c = SchematicBuilder::Pin(q1, 1), bpin = SchematicBuilder::Pin(q1, 2), e = SchematicBuilder::Pin(q1, 3);
      if (variant < 2) b.Connect(SchematicBuilder::Pin(rc, 2), c);
      else if (variant < 4) b.Connect(c, SchematicBuilder::Pin(rc, 2));
      else b.Wire({SchematicBuilder::Pin(rc, 2), {c.x, SchematicBuilder::Pin(rc, 2).y}, c});
      b.Connect(SchematicBuilder::Pin(rb, 2), bpin);
      b.Connect(e, SchematicBuilder::Pin(re, 1));
      b.Ground(SchematicBuilder::Pin(re, 2));
      b.Ground(SchematicBuilder::Pin(v1, 2));
      b.Wire({SchematicBuilder::Pin(v1, 1), {SchematicBuilder::Pin(v1, 1).x, qy - 200}, {SchematicBuilder::Pin(rc, 1).x, qy - 200}});
      b.Connect({SchematicBuilder::Pin(rb, 1).x, qy - 200}, SchematicBuilder::Pin(rb, 1));
      b.Connect({SchematicBuilder::Pin(rc, 1).x, qy - 200}, SchematicBuilder::Pin(rc, 1));
      ASSERT_EQ(WriteSchematicFile(schematic.c_str()), 0);
    }
    qvtest::RunDecoder(kBinDir + "/qvnetlist", {schematic}, folder_ / "qvnetlist.txt");
    const std::string netlist = qvtest::ReadWholeFile(folder_ / ("ce" + std::to_string(variant) + ".CIR"));
    std::smatch q;
    ASSERT_TRUE(std::regex_search(netlist, q, std::regex(R"(\nQ1 (\S+) (\S+) (\S+))"))) << netlist;
    std::smatch v;
    ASSERT_TRUE(std::regex_search(netlist, v, std::regex(R"(\nV1 (\S+) )"))) << netlist;
    WriteBiasFile(folder_ / ("ce" + std::to_string(variant) + ".OPB"),
                  {{q[1], 5.55f}, {q[2], 2.034f}, {q[3], 1.381f}, {v[1], 12.0f}},
                  {{"Q1", 2.9e-3f}, {"V1", -3e-3f}});
    std::vector<PageText> drawn;
    wxRect gate, titleBlock;
    std::vector<PageRun> runs;
    const wxImage page = DrawnPage(schematic, 1100, 850, &drawn, &gate, &titleBlock, &runs);
    qvtest::SaveBitmap(wxBitmap(page), "galder32_ce_stage_" + std::to_string(variant));
    int values = 0;
    for (const PageText& t : drawn) values += std::regex_match(t.text, value) ? 1 : 0;
    EXPECT_GE(values, 4);
    for (const PageText& t : drawn) {
      if (!std::regex_match(t.text, value)) continue;
      for (const PageText& o : drawn) {
        if (&o == &t) continue;
        const bool overlap = t.left < o.right && o.left < t.right && t.top < o.bottom && o.top < t.bottom;
        EXPECT_FALSE(overlap) << t.text << " at " << t.left << "," << t.top << "-" << t.right << "," << t.bottom
                              << " covers " << o.text << " at " << o.left << "," << o.top << "-" << o.right << ","
                              << o.bottom;
      }
      if (t.text.back() != 'V') continue;
      for (const PageRun& r : runs) {
        if (!r.net.empty()) continue;
        const double left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2), top = std::min(r.y1, r.y2),
                     bottom = std::max(r.y1, r.y2);
        EXPECT_FALSE(t.left + 1 < right && left < t.right - 1 && t.top + 1 < bottom && top < t.bottom - 1)
            << t.text << " crosses the outline of " << r.part;
      }
    }
  }
}

// A common-emitter stage whose parts are set pin to pin as a new user
// drops them: RC's lower end on the collector and RE's upper end on the
// emitter, so that neither net has a wire; RB is wired to the base, or,
// turned across, set on it too. Q1 is turned by the operations given
// (rotate, mirror, flip codes), its collector kept on top. The file is compiled and given the
// operating point of the stage in folder.
struct PinToPinStage {
  std::vector<int> turns;
  bool baseOnPin = false;
  std::string name;
};

void WritePinToPinStage(const PinToPinStage& stage, const std::string& folder) {
  const std::string schematic = folder + "/" + stage.name + ".sch";
  {
    ScopedSchematicState state;
    StartBlankPage();
    if (::testing::Test::HasFatalFailure()) return;
    SchematicBuilder b;
    const int qx = 480, qy = 400;
    PartRecord* q1 = b.Part("QNPN", "Q1", "2N2222", {qx, qy}).part();
    PartRecord* rc = b.Part("RV", "RC", "2.2k", {qx, qy - 120}).part();
    PartRecord* rb = b.Part("RV", "RB", "470k", {qx - 120, qy - 120}).part();
    PartRecord* re = b.Part("RV", "RE", "1k", {qx, qy + 120}).part();
    PartRecord* v1 = b.Part("V", "V1", "12", {qx - 240, qy}).part();
    ASSERT_TRUE(q1 && rc && rb && re && v1);
    const auto turn = [](PartRecord* p, int code) {
      p->orientOps[p->orientCount++] = code;
      TransformPartBox(p);
    };
    for (int code : stage.turns) turn(q1, code);
    // The part moved so that its pin lands on the point.
    const auto setOn = [](PartRecord* p, int pin, SchPoint at) {
      const SchPoint now = SchematicBuilder::Pin(p, pin);
      p->x += at.x - now.x;
      p->y += at.y - now.y;
    };
    const SchPoint base = SchematicBuilder::Pin(q1, 2);
    setOn(rc, 2, SchematicBuilder::Pin(q1, 1));
    setOn(re, 1, SchematicBuilder::Pin(q1, 3));
    if (stage.baseOnPin) {
      turn(rb, kOrientRotate);
      setOn(rb, 1, base);
    } else {
      b.Connect(SchematicBuilder::Pin(rb, 2), base);
    }
    b.Ground(SchematicBuilder::Pin(re, 2));
    b.Ground(SchematicBuilder::Pin(v1, 2));
    const SchPoint rbTop = SchematicBuilder::Pin(rb, stage.baseOnPin ? 2 : 1);
    const int rail = std::min(SchematicBuilder::Pin(rc, 1).y, rbTop.y) - 80;
    b.Wire({SchematicBuilder::Pin(v1, 1), {SchematicBuilder::Pin(v1, 1).x, rail}, {SchematicBuilder::Pin(rc, 1).x, rail}});
    b.Connect({rbTop.x, rail}, rbTop);
    b.Connect({SchematicBuilder::Pin(rc, 1).x, rail}, SchematicBuilder::Pin(rc, 1));
    ASSERT_EQ(WriteSchematicFile(schematic.c_str()), 0);
  }
  qvtest::RunDecoder(kBinDir + "/qvnetlist", {schematic}, folder + "/qvnetlist.txt");
  const std::string netlist = qvtest::ReadWholeFile(folder + "/" + stage.name + ".CIR");
  std::smatch q, v;
  ASSERT_TRUE(std::regex_search(netlist, q, std::regex(R"(\nQ1 (\S+) (\S+) (\S+))"))) << netlist;
  ASSERT_TRUE(std::regex_search(netlist, v, std::regex(R"(\nV1 (\S+) )"))) << netlist;
  WriteBiasFile(folder + "/" + stage.name + ".OPB", {{q[1], 5.55f}, {q[2], 2.034f}, {q[3], 1.381f}, {v[1], 12.0f}},
                {{"Q1", 2.9e-3f}, {"V1", -3e-3f}});
}

// What is wrong with the places of the stage's values among the page's
// texts (upright and turned): a value on another text, or a voltage across
// a part's outline.
std::vector<std::string> StageValueFaults(const std::vector<PageText>& texts, const std::vector<PageRun>& runs) {
  const std::regex value(R"(-?[0-9.]+[fpnumkMG]?[VA])");
  std::vector<std::string> faults;
  const auto where = [](const PageText& t) {
    std::ostringstream out;
    out << t.text << " at " << t.left << "," << t.top << "-" << t.right << "," << t.bottom;
    return out.str();
  };
  int values = 0;
  for (const PageText& t : texts) {
    if (!std::regex_match(t.text, value)) continue;
    ++values;
    for (const PageText& o : texts)
      if (&o != &t && t.left < o.right && o.left < t.right && t.top < o.bottom && o.top < t.bottom)
        faults.push_back(where(t) + " covers " + where(o));
    if (t.text.back() != 'V') continue;
    for (const PageRun& r : runs) {
      if (!r.net.empty()) continue;
      const double left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2), top = std::min(r.y1, r.y2),
                   bottom = std::max(r.y1, r.y2);
      if (t.left + 1 < right && left < t.right - 1 && t.top + 1 < bottom && top < t.bottom - 1)
        faults.push_back(where(t) + " crosses the outline of " + r.part);
    }
  }
  if (values < 5) faults.push_back("only " + std::to_string(values) + " values shown");
  return faults;
}

// Stages set pin to pin, with Q1 upright or mirrored: the collector's and the emitter's values, whose nets have no wire,
// find a place by their pins clear of RC's and Q1's texts (they were drawn
// over "2.2k" and "2N2222").
TEST_F(PrintedPageWindowTest, BjtStageSetPinToPinKeepsItsValuesOffThePartsTexts) {
  const PinToPinStage stages[] = {
      {{}, false, "upright"}, {{kOrientMirror}, false, "mirrored"}, {{}, true, "base_on_pin"}};
  for (const PinToPinStage& stage : stages) {
    SCOPED_TRACE(stage.name);
    WritePinToPinStage(stage, folder_.path());
    if (HasFatalFailure()) return;
    std::vector<PageText> drawn;
    wxRect gate, titleBlock;
    std::vector<PageRun> runs;
    const wxImage page = DrawnPage(folder_ / (stage.name + ".sch"), 1100, 850, &drawn, &gate, &titleBlock, &runs);
    qvtest::SaveBitmap(wxBitmap(page), "galder32_pin_to_pin_stage_" + stage.name);
    drawn.insert(drawn.end(), upward_.begin(), upward_.end());
    EXPECT_EQ(StageValueFaults(drawn, runs), std::vector<std::string>{});
  }
}

// The same stage printed by galder32 through the toolkit's print dialog to
// a PDF, as the values show after View > Bias Voltages & Source Currents:
// on paper too no value stands on another word.
TEST_F(PrintedPageWindowTest, PrintedBjtStageSetPinToPinShowsEachValueClear) {
  const PinToPinStage stage{{}, false, "stage"};
  WritePinToPinStage(stage, folder_.path());
  if (HasFatalFailure()) return;
  const std::string schematic = folder_ / "stage.sch";
  const std::string pdf = folder_ / "stage.pdf";
  PrintWithBiasValues(schematic, "stage", pdf, "galder32_printed_pin_to_pin_stage.pdf");
  if (HasFatalFailure()) return;
  const std::vector<PageText> printed = PrintedWords(pdf, folder_.path());
  for (const char* shown : {"5.55V", "2.034V", "1.381V", "2.2k", "2N2222", "Q1", "RC", "RE"})
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(), [&](const PageText& t) { return t.text == shown; }), 1)
        << shown;
  EXPECT_EQ(StageValueFaults(printed, {}), std::vector<std::string>{});
}

TEST_F(PrintedPageWindowTest, PrintedPageShowsTheTextsBiasValuesAndArcsWhereTheDrawingHasThem) {
  const std::string schematic = folder_ / "bias_gate.sch";
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/schematic/print/bias_gate.sch", schematic);
  WriteBiasFile(folder_ / "bias_gate.OPB", kBiasGateNodes, kBiasGateDevices);
  const std::string pdf = folder_ / "printed.pdf";
  PrintWithBiasValues(schematic, "bias_gate", pdf, "galder32_printed_bias_gate.pdf");
  if (HasFatalFailure()) return;

  const auto [widthPt, heightPt] = PaperPoints(pdf, folder_.path());
  ASSERT_GT(widthPt, 0);
  // pdftoppm's page: a whole pixel for a part of one.
  const int width = static_cast<int>(std::ceil(widthPt * kDpi / 72)),
            height = static_cast<int>(std::ceil(heightPt * kDpi / 72));
  std::vector<PageText> drawn;
  wxRect gate, titleBlock;
  std::vector<PageRun> runs;
  const wxImage page = DrawnPage(schematic, width, height, &drawn, &gate, &titleBlock, &runs);
  qvtest::SaveBitmap(wxBitmap(page), "galder32_page_drawn_for_print");

  // Every text of the drawing that is one word and shows once on the page
  // stands where the drawing put it, within a third of its height. (The
  // title block's lines follow the widths of their texts as the device
  // measures them.)
  const std::vector<PageText> printed = PrintedWords(pdf, folder_.path());
  ASSERT_FALSE(printed.empty());
  // Words are counted over every text: a word that also stands in a longer
  // text is left out.
  std::map<std::string, int> drawnCount, printedCount;
  for (const PageText& t : drawn) {
    const std::regex space(" +");
    for (auto w = std::sregex_token_iterator(t.text.begin(), t.text.end(), space, -1);
         w != std::sregex_token_iterator(); ++w)
      ++drawnCount[*w];
  }
  for (const PageText& t : printed) ++printedCount[t.text];
  int compared = 0;
  for (const PageText& d : drawn) {
    if (d.text.find(' ') != std::string::npos || drawnCount[d.text] != 1) continue;
    if (titleBlock.Contains(static_cast<int>(d.CentreX()), static_cast<int>(d.CentreY()))) continue;
    if (printedCount[d.text] != 1) {
      ADD_FAILURE() << d.text << " is drawn once and printed " << printedCount[d.text] << " times";
      continue;
    }
    const PageText& p =
        *std::find_if(printed.begin(), printed.end(), [&](const PageText& t) { return t.text == d.text; });
    const double reach = std::max(2.0, (d.bottom - d.top) / 3);
    EXPECT_NEAR(p.CentreX(), d.CentreX(), reach)
        << d.text << " printed at " << p.left << "," << p.top << ", drawn at " << d.left << "," << d.top;
    EXPECT_NEAR(p.CentreY(), d.CentreY(), reach)
        << d.text << " printed at " << p.left << "," << p.top << ", drawn at " << d.left << "," << d.top;
    ++compared;
  }
  EXPECT_GE(compared, 15);
  // The bias values are among them, each at its own net or part, in the
  // page's own fonts.
  std::vector<ShownText> shown;
  for (const PageText& t : drawn) shown.push_back({t.text, t.left, t.top, t.right, t.bottom});
  EXPECT_EQ(BiasValuePlaceFaults(shown, runs), std::vector<std::string>{});

  // The gate's outline: each picture's ink in the gate's box is found in
  // the other within the difference of their pen widths.
  const std::string rendered = folder_ / "printed";
  qvtest::RunDecoder("pdftoppm",
                     {"-png", "-r", std::to_string(kDpi), "-f", "1", "-l", "1", "-singlefile", pdf, rendered},
                     folder_ / "pdftoppm.txt");
  wxImage print;
  ASSERT_TRUE(print.LoadFile(rendered + ".png", wxBITMAP_TYPE_PNG));
  qvtest::SaveBitmap(wxBitmap(print), "galder32_page_printed");
  ASSERT_EQ(print.GetWidth(), width);
  ASSERT_EQ(print.GetHeight(), height);
  ASSERT_FALSE(gate.IsEmpty());
  gate.Inflate(2);
  // The gate's box holds its outline.
  int gateInk = 0;
  for (int y = gate.GetTop(); y <= gate.GetBottom(); ++y)
    for (int x = gate.GetLeft(); x <= gate.GetRight(); ++x) gateInk += Ink(page, x, y) ? 1 : 0;
  ASSERT_GT(gateInk, 100);
  EXPECT_GT(InkFoundIn(page, print, gate, 3), 0.95) << "the drawn gate is not all printed";
  EXPECT_GT(InkFoundIn(print, page, gate, 3), 0.95) << "the printed gate has ink the drawing has not";
}

}  // namespace
