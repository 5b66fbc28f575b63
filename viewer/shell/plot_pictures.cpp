/*
 * Renders the plots or captures the screen, encodes the result and stores it in a file or on the
 * clipboard. A save command asks for the path, then the options, and hands over to
 * ExportPlotPicture, which picks the encoder by format. The option forms write their values into
 * the session when accepted, and the renderers read them back from there, so a form has to run
 * before its picture is made. Rendering borrows the window's display mode and restores it
 * afterwards, while pixel images and the clipboard depend on the installed backend.
 */
#include "viewer/shell/plot_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "common/checked_number.h"
#include "common/emf_target.h"
#include "common/picture_store.h"
#include "common/wmf_target.h"
#include "common/write_failure.h"
#include "viewer/data/engineering_format.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/export_dialogs.h"

namespace qv::viewer {
namespace {

// Null until SetPlotPictureBackend installs one. Pixel images then come out empty, while the
// metafiles are recorded without it.
PlotPictureBackend* gBackend = nullptr;

struct PictureFacts {
  const char* ext;
  const char* name;
  const char* title;
  const char* filter;
};

PictureFacts Facts(PlotPicture format) {
  switch (format) {
    case PlotPicture::kJpeg: return {"jpg", "JPEG", "Save As JPEG Picture File", "JPEG files (*.jpg)"};
    case PlotPicture::kPng: return {"png", "PNG", "Save As PNG File", "PNG files (*.png)"};
    case PlotPicture::kGif: return {"gif", "GIF", "Save As GIF File", "GIF files (*.gif)"};
    case PlotPicture::kTiff: return {"tiff", "TIFF", "Save As TIFF File", "TIFF files (*.tiff)"};
    case PlotPicture::kBmp: return {"bmp", "BMP", "Save As Bitmap Picture File", "Bitmap files (*.bmp)"};
    case PlotPicture::kPdf: return {"pdf", "PDF", "Save As PDF File", "PDF files (*.pdf)"};
    case PlotPicture::kWmf: return {"wmf", "WMF", "Save As WMF Picture File", "Window metafiles (*.wmf)"};
    case PlotPicture::kEmf: return {"emf", "EMF", "Save As EMF Picture File", "Enhanced metafiles (*.emf)"};
  }
  // Reached by a value outside the enumerators.
  return {"", "", "", ""};
}

// The message names the file and, where the disk refused it, why.
void ReportFailure(PlotPicture format, const std::string& path, const std::string& reason) {
  std::string what;
  switch (format) {
    case PlotPicture::kBmp: what = "Error writing bitmap file"; break;
    case PlotPicture::kWmf: what = "Error writing WFM file"; break;
    case PlotPicture::kEmf: what = "Error writing EMF file"; break;
    // The remaining formats share one wording built from their name, such as "Error creating PNG
    // file".
    default: what = std::string("Error creating ") + Facts(format).name + " file"; break;
  }
  InfoBox("%s", qv::WriteFailureMessage(what, path, reason).c_str());
}

// Renders with the display mode changed for the picture; the mode and the
// window's own picture come back whatever happens.
template <typename Render>
auto InDisplayMode(int mode, Render render) {
  // A reference to the live setting: the drawing code takes its mode from the plot state, so the
  // mode is switched there and put back from kept.
  int& shown = Plots().gGraphInfo.displayMode;
  const int kept = shown;
  shown = mode;
  Plots().gRender.exportRunning = true;
  auto result = render();
  Plots().gRender.exportRunning = false;
  shown = kept;
  // Comes after the mode is put back, so the window's bitmap is recreated in the window's own
  // mode.
  RestorePlotScreen();
  return result;
}

qv::RgbImage GraphImage() {
  const BitmapPictureOptions& o = Session().gBitmapPicture;
  if (!gBackend) return {};
  // A colour picture is drawn in mode 1 whatever the window shows. In monochrome, window mode 3
  // gives 4 and mode 1 gives 2.
  const int mode = BitmapPictureDisplayMode(Plots().gGraphInfo.displayMode, o.monochrome);
  return InDisplayMode(mode, [&] { return gBackend->RenderPlotsImage(o.width, o.height); });
}

// A capture takes pixels already on the screen, so it needs no switch of display mode.
qv::RgbImage CaptureImage() { return gBackend ? gBackend->CaptureScreen(Session().gScreenCapture.area) : qv::RgbImage{}; }

std::vector<std::uint8_t> Metafile(bool monochrome, const std::function<std::vector<std::uint8_t>()>& record) {
  // In colour a metafile keeps the window's current mode, unlike the bitmap pictures, which go to
  // mode 1.
  const int mode = Plots().gGraphInfo.displayMode;
  return InDisplayMode(monochrome ? MonochromeDisplayMode(mode) : mode, record);
}

bool WriteThroughBackend(const qv::RgbImage& image, PlotPicture format, const std::string& path, std::string* reason) {
  // An image without pixels ends here before any file is touched, and reason keeps what it held.
  if (!gBackend || image.rgb.empty()) return false;
  return qv::StorePictureFile(
      path, [&](const std::string& temporary) { return gBackend->WriteImage(image, temporary, format); }, reason);
}

std::vector<std::uint8_t> WmfOfOptions() {
  const ViewerConfig& c = Session().gViewerConfig;
  return MakePlotsWindowsMetafile(c.wmfMetaFileW, c.wmfMetaFileH, c.wmfMetaFileMono != 0);
}

std::vector<std::uint8_t> EmfOfOptions() {
  const ViewerConfig& c = Session().gViewerConfig;
  return MakePlotsEnhancedMetafile(c.emfMetaFileW, c.emfMetaFileH, c.emfMetaFileMono != 0);
}

// --- option forms ------------------------------------------------------------

// The bitmap type radios in the dialogs' order, and the type each stands for.
constexpr const char* kTypeChoices[] = {"RGB", "RLE4", "RLE8", "OS2 PM"};
// Indexed by button, giving the stored type: the second button, RLE4, stands for type 2 and the
// third, RLE8, for type 1. The order must match kTypeChoices.
constexpr int kTypeOfChoice[] = {0, 2, 1, 3};
// Must match the order of the bits buttons that both bitmap forms spell out.
constexpr int kBitsOfChoice[] = {1, 4, 8, 24};

int ChoiceOfType(int type) {
  for (int i = 0; i < 4; ++i)
    if (kTypeOfChoice[i] == type) return i;
  // A stored type not in the table shows as the first button, RGB.
  return 0;
}

int ChoiceOfBits(int bits) {
  for (int i = 0; i < 4; ++i)
    if (kBitsOfChoice[i] == bits) return i;
  // An unknown depth shows as the second button, 4 bits.
  return 1;
}

OptionsField Number(const char* label, double value) {
  OptionsField f;
  f.label = label;
  f.text = NumberText(value);
  return f;
}

// A field of whole numbers (pixels, metafile units), shown as they are.
OptionsField Whole(const char* label, int value) {
  OptionsField f;
  f.label = label;
  f.text = std::to_string(value);
  return f;
}

OptionsField Check(const char* label, bool checked) {
  OptionsField f;
  f.kind = OptionsField::kCheck;
  f.label = label;
  f.checked = checked;
  return f;
}

OptionsField Choice(const char* label, std::vector<std::string> choices, int choice) {
  OptionsField f;
  f.kind = OptionsField::kChoice;
  f.label = label;
  f.choices = std::move(choices);
  f.choice = choice;
  return f;
}

std::vector<std::string> TypeChoices() { return {std::begin(kTypeChoices), std::end(kTypeChoices)}; }

// A whole positive number of a field, else the value it had.
int ReadSide(const OptionsField& field, int kept, int largest) {
  double value = 0;
  // The negated comparison also turns away a NaN. The limits are tested before rounding, and since
  // largest is whole, rounding cannot pass it: 640.4 becomes 640, while 0.6 keeps the old value.
  if (!ReadNumberText(field.text, &value) || !(value >= 1) || value > largest) return kept;
  return static_cast<int>(std::lround(value));
}

// The type and bits of two radio groups: RLE4 is always 4 bits, RLE8 8.
void ReadTypeAndBits(const OptionsField& type, const OptionsField& bits, int* typeOut, int* bitsOut) {
  *typeOut = kTypeOfChoice[std::clamp(type.choice, 0, 3)];
  *bitsOut = qv::DibBitsFor(static_cast<qv::DibType>(*typeOut), kBitsOfChoice[std::clamp(bits.choice, 0, 3)]);
}

// Choosing RLE4 sets 4 bits and RLE8 8, with the bits buttons off: those
// types have one depth each. RGB and OS2 PM leave the depth to the user.
void FollowTypeRule(const OptionsField& type, OptionsField* bits) {
  // These are button positions, not types or depths: button 1 of the type group goes with button 1
  // of the bits group (4 bits), and 2 with 2 (8 bits). -1 means the depth is free.
  const int fixed = type.choice == 1 ? 1 : type.choice == 2 ? 2 : -1;
  if (fixed >= 0) bits->choice = fixed;
  bits->enabled = fixed < 0;
}

// A bitmap options form whose type group is field typeField and whose bits
// group follows it.
void FollowTypeRule(OptionsForm* form, int typeField) {
  // Applied once at the start, so a form opened on a stored RLE type already has its bits buttons
  // off. The bits group must be the field right after the type group.
  FollowTypeRule(form->fields[typeField], &form->fields[typeField + 1]);
  // typeField is captured by value because the callback runs after this function has returned.
  form->changed = [typeField](OptionsForm& f, int field) {
    if (field == typeField) FollowTypeRule(f.fields[typeField], &f.fields[typeField + 1]);
  };
}

// What Reset All shows in the metafile forms: 150 x 105 mm, unscaled, in
// colour.
constexpr int kResetMetafileW = 15000, kResetMetafileH = 10500;

// An enhanced metafile side as the form shows it: centimetres, or inches
// to three significant digits.
std::string ShownLength(double centimetres, bool inches) {
  // A stored width of 15 cm is 5.9055 inches and shows as 5.91.
  return inches ? FormatEngineering(centimetres / 2.54, 3) : NumberText(centimetres);
}

}  // namespace

PlotPictureBackend* SetPlotPictureBackend(PlotPictureBackend* backend) {
  PlotPictureBackend* previous = gBackend;
  gBackend = backend;
  return previous;
}

void RestorePlotScreen() {
  // Without a plot screen there is nothing to redraw.
  if (PlotScreen* screen = CurrentPlotScreen()) {
    screen->RecreatePlotBitmap();
    screen->InvalidatePlotWindow();
  }
}

// Modes 3 and 4 share the monochrome mode 4; the other modes go to 2.
int MonochromeDisplayMode(int mode) { return mode == 3 || mode == 4 ? 4 : 2; }

int BitmapPictureDisplayMode(int mode, bool monochrome) { return monochrome ? MonochromeDisplayMode(mode) : 1; }

std::vector<std::uint8_t> MakePlotsEnhancedMetafile(int width, int height, bool monochrome) {
  // Checked before the display mode is touched, so a refused size returns no bytes and leaves the
  // window as it was.
  if (!qv::EmfTarget::SizeFits(width, height)) return {};
  return Metafile(monochrome, [&] {
    qv::EmfTarget target(width, height, monochrome);
    RenderPlots(target, {0, 0, width, height}, kDeviceMetafile);
    return target.Finish();
  });
}

std::vector<std::uint8_t> MakePlotsWindowsMetafile(int width, int height, bool monochrome) {
  // The size limit here is that of the Windows metafile, a separate check from the enhanced one.
  if (!qv::WmfTarget::SizeFits(width, height)) return {};
  return Metafile(monochrome, [&] {
    qv::WmfTarget target(width, height, monochrome);
    RenderPlots(target, {0, 0, width, height}, kDeviceMetafile);
    return target.Finish();
  });
}

bool ExportPlotPicture(PlotPicture format, bool capture, const std::string& path) {
  bool ok = false;
  std::string reason;
  switch (format) {
    case PlotPicture::kBmp: {
      // Bitmap files are encoded here, in the type and depth of the options.
      const qv::RgbImage image = capture ? CaptureImage() : GraphImage();
      // Captures and graph pictures keep separate type and depth settings in the session.
      const int type = capture ? Session().gScreenCapture.type : Session().gBitmapPicture.type;
      const int bits = capture ? Session().gScreenCapture.bits : Session().gBitmapPicture.bits;
      // The mask keeps the type within 0 to 3, so a stored 5 is used as 1.
      const auto dib = qv::EncodePackedDib(image, static_cast<qv::DibType>(type & 3), bits);
      ok = qv::StorePictureBytes(qv::BmpFileFromDib(dib), path, &reason);
      break;
    }
    // The metafiles record the plots themselves, so capture plays no part in these two cases.
    case PlotPicture::kWmf: ok = qv::StorePictureBytes(WmfOfOptions(), path, &reason); break;
    case PlotPicture::kEmf: ok = qv::StorePictureBytes(EmfOfOptions(), path, &reason); break;
    default: ok = WriteThroughBackend(capture ? CaptureImage() : GraphImage(), format, path, &reason); break;
  }
  if (!ok) {
    ReportFailure(format, path, reason);
  } else if (format != PlotPicture::kBmp && format != PlotPicture::kWmf && format != PlotPicture::kEmf) {
    // Success is announced for the formats the backend writes; bitmap and metafile files are
    // stored without a message.
    InfoBox("Picture file saved as:\n%s", path.c_str());
  }
  return ok;
}

void SavePlotPictureCommand(PlotPicture format, bool capture) {
  const PictureFacts facts = Facts(format);
  SaveFileRequest request;
  // Captures have a title of their own for bitmap files; in other formats they share the title of
  // the graph picture.
  request.title = capture && format == PlotPicture::kBmp ? "Save As Screen Capture Bitmap File" : facts.title;
  request.filters = {{facts.filter, std::string("*.") + facts.ext}, {"Other files (*.*)", "*"}};
  request.defaultExtension = facts.ext;
  std::string path;
  // Cancelling the name ends the command before any options are asked.
  if (!ChooseExportFile(request, &path)) return;
  bool asked = false;
  if (format == PlotPicture::kWmf)
    asked = AskWmfOptions();
  else if (format == PlotPicture::kEmf)
    asked = AskEmfOptions();
  else
    asked = capture ? AskScreenCaptureOptions() : AskBitmapPictureOptions();
  // For the pixel formats a cancelled form ends the command without a message.
  if (asked) {
    ExportPlotPicture(format, capture, path);
  } else if (format == PlotPicture::kWmf || format == PlotPicture::kEmf) {
    // The metafile was named but never written: the user is told the file
    // is not there.
    ReportFailure(format, path, "");
  }
}

void CopyPlotToClipboard(int menuId) {
  bool ok = false;
  // This id copies a screen capture; other ids copy the graph.
  if (menuId == 137) {
    if (!AskScreenCaptureOptions()) return;
    const qv::RgbImage image = CaptureImage();
    // A capture has no metafile, so an empty one is passed along with the image.
    ok = gBackend && !image.rgb.empty() && gBackend->CopyToClipboard(image, {}, false);
  } else {
    // The metafile goes with a bitmap of the graph, for programs that take
    // pictures only as pixels.
    const bool enhanced = Session().gViewerConfig.copyClipboardMetafileFormat == 2;
    if (!(enhanced ? AskEmfOptions() : AskWmfOptions())) return;
    const std::vector<std::uint8_t> metafile = enhanced ? EmfOfOptions() : WmfOfOptions();
    // Drawn with the size and colours in the session's bitmap options, which the metafile form
    // just shown does not change.
    const qv::RgbImage image = GraphImage();
    // Both pictures must have been made before the clipboard is touched; one alone is not copied.
    ok = gBackend && !metafile.empty() && !image.rgb.empty() && gBackend->CopyToClipboard(image, metafile, enhanced);
  }
  if (!ok) InfoBox("Copy error: Clipboard is busy -- operation aborted");
}

bool AskBitmapPictureOptions() {
  // A reference into the session, written when the form is accepted, so a cancel leaves the
  // options as they were.
  BitmapPictureOptions& o = Session().gBitmapPicture;
  OptionsForm form;
  form.title = "Bitmap Picture Options";
  form.fields = {Whole("Width (pixels)", o.width), Whole("Height (pixels)", o.height),
                 Check("Monochrome", o.monochrome), Choice("Bitmap type", TypeChoices(), ChoiceOfType(o.type)),
                 Choice("Bits per pixel", {"1", "4", "8", "24"}, ChoiceOfBits(o.bits))};
  form.accept = [&o](OptionsForm& f) {
    // Text that is no number or is out of range keeps the old side, and the form still closes.
    o.width = ReadSide(f.fields[0], o.width, qv::kMaxDibSide);
    o.height = ReadSide(f.fields[1], o.height, qv::kMaxDibSide);
    o.monochrome = f.fields[2].checked;
    ReadTypeAndBits(f.fields[3], f.fields[4], &o.type, &o.bits);
    return true;
  };
  // Field 3 is the type group and field 4 the bits group; inserting a field above them means
  // changing this index and those in accept.
  FollowTypeRule(&form, 3);
  return RunOptionsForm(form);
}

bool AskScreenCaptureOptions() {
  ScreenCaptureOptions& o = Session().gScreenCapture;
  OptionsForm form;
  form.title = "Screen Capture Bitmap Options";
  // The clamp makes a stored area outside 0 to 2 open on a button that exists.
  form.fields = {Choice("Capture", {"Plot screen area", "Orlenta window", "Full screen"}, std::clamp(o.area, 0, 2)),
                 Choice("Bitmap type", TypeChoices(), ChoiceOfType(o.type)),
                 Choice("Bits per pixel", {"1", "4", "8", "24"}, ChoiceOfBits(o.bits))};
  form.accept = [&o](OptionsForm& f) {
    o.area = f.fields[0].choice;
    ReadTypeAndBits(f.fields[1], f.fields[2], &o.type, &o.bits);
    return true;
  };
  FollowTypeRule(&form, 1);
  return RunOptionsForm(form);
}

bool AskWmfOptions() {
  ViewerConfig& c = Session().gViewerConfig;
  OptionsForm form;
  form.title = "Windows Metafile Options";
  // A stored mode other than 1 shows as Anisotropic.
  form.fields = {Choice("Scaling", {"Anisotropic", "English (in mils)"}, c.wmfMetaFileMode == 1 ? 1 : 0),
                 Whole("Width", c.wmfMetaFileW), Whole("Height", c.wmfMetaFileH),
                 Check("Monochrome", c.wmfMetaFileMono != 0)};
  form.accept = [&c](OptionsForm& f) {
    c.wmfMetaFileMode = f.fields[0].choice;
    c.wmfMetaFileW = ReadSide(f.fields[1], c.wmfMetaFileW, qv::WmfTarget::kMaxSide);
    c.wmfMetaFileH = ReadSide(f.fields[2], c.wmfMetaFileH, qv::WmfTarget::kMaxSide);
    c.wmfMetaFileMono = f.fields[3].checked ? 1 : 0;
    return true;
  };
  // Changes the shown fields and nothing else; the configuration takes them over when the form is
  // accepted.
  form.reset = [](OptionsForm& f) {
    f.fields[0].choice = 0;
    f.fields[1].text = std::to_string(kResetMetafileW);
    f.fields[2].text = std::to_string(kResetMetafileH);
    f.fields[3].checked = false;
  };
  return RunOptionsForm(form);
}

bool AskEmfOptions() {
  ViewerConfig& c = Session().gViewerConfig;
  const bool inches = c.emfMetaFileMode == 1;
  // Kept in 0.01 mm, shown in centimetres or inches.
  OptionsForm form;
  form.title = "Enhanced Metafile Options";
  form.fields = {Choice("Units", {"Metric (cm)", "English (inches)"}, inches ? 1 : 0),
                 Number("Width", 0), Number("Height", 0), Check("Monochrome", c.emfMetaFileMono != 0)};
  // Hundredths of a millimetre times 0.001 gives centimetres: 15000 becomes 15.
  form.fields[1].text = ShownLength(c.emfMetaFileW * 0.001, inches);
  form.fields[2].text = ShownLength(c.emfMetaFileH * 0.001, inches);
  // The units the sides are shown in, so that a switch converts them.
  auto shownInches = std::make_shared<bool>(inches);
  // Shared ownership lets this callback and reset see the same flag, even after the form or its
  // functions are copied.
  form.changed = [shownInches](OptionsForm& f, int field) {
    const bool toInches = f.fields[0].choice == 1;
    // Without the comparison, choosing the unit already shown would convert the lengths a second
    // time.
    if (field != 0 || toInches == *shownInches) return;
    for (int i : {1, 2}) {
      double value = 0;
      // ShownLength expects centimetres, so a length in inches is multiplied by 2.54 first. Text
      // that holds no number stays as typed.
      if (ReadNumberText(f.fields[i].text, &value)) f.fields[i].text = ShownLength(toInches ? value : value * 2.54, toInches);
    }
    *shownInches = toInches;
  };
  // The flag is reset together with the fields; otherwise the next switch of units would start
  // from the wrong one.
  form.reset = [shownInches](OptionsForm& f) {
    f.fields[0].choice = 0;
    f.fields[1].text = ShownLength(kResetMetafileW * 0.001, false);
    f.fields[2].text = ShownLength(kResetMetafileH * 0.001, false);
    f.fields[3].checked = false;
    *shownInches = false;
  };
  form.accept = [&c](OptionsForm& f) {
    c.emfMetaFileMode = f.fields[0].choice;
    // Stored units per inch or per centimetre: 5.91 inches times 2540 is 15011.4, kept as 15011.
    const double unit = c.emfMetaFileMode == 1 ? 2540.0 : 1000.0;
    for (int i : {1, 2}) {
      double value = 0;
      // An unreadable side keeps its stored value, and the other side is still taken.
      if (!ReadNumberText(f.fields[i].text, &value)) continue;
      const long side = qv::CheckedRoundLong(value * unit);
      // The range is checked while the value is still a long, before it is narrowed to int; a side
      // outside it leaves the stored one in place.
      if (side >= 1 && side <= qv::EmfTarget::kMaxSide) (i == 1 ? c.emfMetaFileW : c.emfMetaFileH) = static_cast<int>(side);
    }
    c.emfMetaFileMono = f.fields[3].checked ? 1 : 0;
    return true;
  };
  return RunOptionsForm(form);
}

}  // namespace qv::viewer
