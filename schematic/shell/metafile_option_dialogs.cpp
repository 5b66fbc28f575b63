/*
 * Two setup dialogs edit the options that metafile pictures are made with. Open fills the controls
 * from the stored values and Ok writes them back, so a cancelled dialog leaves the options as they
 * were. The enhanced dialog also answers its unit buttons in Command and converts the sizes on the
 * spot, while the Windows one keeps its size in the view's metafile extents. The Ask functions run
 * a dialog and tell whether it ended with OK.
 */
#include "schematic/shell/metafile_option_dialogs.h"

#include "schematic/model/schematic_state.h"
#include "schematic/shell/dialog_fields.h"
#include "schematic/shell/metafile_pictures.h"

namespace {

constexpr int kWidth = 101;
constexpr int kHeight = 102;
constexpr int kMonochrome = 104;
constexpr int kFirstMode = 105;  // 105 metric / anisotropic, 106 English
// Has to follow kFirstMode directly: ShowRadio is given only the first id, a count of 2 and an
// index.
constexpr int kEnglish = 106;
constexpr double kCmPerInch = 2.54;

class EnhancedMetafileOptionsDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Enhanced Metafile Options",
        {FormGroup("Units:"), FormRadio(kFirstMode, "Metric (cm)", true),
         FormRadio(kEnglish, "English (inches)", false, true), FormEndGroup(), FormGroup("Picture size:", 60),
         FormText(kWidth, "Width:", 15), FormText(kHeight, "Height:", 15), FormEndGroup(),
         FormCheck(kMonochrome, "Monochrome")}};
    return layout;
  }

  void Open(SetupControls& c) override {
    const MetafileOptions& o = MetafilePictureOptions();
    english_ = o.mode == 1;
    // The stored sizes are 0.01 mm: shown as cm, or inches.
    width_ = o.emfWidth * 0.001;
    height_ = o.emfHeight * 0.001;
    // The default 30000 is 30 cm by now; in inches it becomes 30 / 2.54, about 11.81.
    if (english_) {
      width_ /= kCmPerInch;
      height_ /= kCmPerInch;
    }
    ShowRadio(c, kFirstMode, 2, english_ ? 1 : 0);
    ShowSizes(c);
    ShowCheck(c, kMonochrome, o.monochrome);
    c.Focus(kWidth);
  }

  void Command(SetupControls& c, int id, FormEvent) override {
    if (id != kFirstMode && id != kEnglish) return;
    const bool english = c.Checked(kEnglish);
    // A click on the unit already shown ends here; going on would scale the sizes a second time.
    if (english == english_) return;
    // The fields still hold numbers in the old unit, so typed sizes are read before the factor is
    // applied.
    TakeSizes(c);
    const double factor = english ? 1.0 / kCmPerInch : kCmPerInch;
    width_ *= factor;
    height_ *= factor;
    english_ = english;
    ShowSizes(c);
  }

  bool Ok(SetupControls& c) override {
    MetafileOptions& o = MetafilePictureOptions();
    english_ = c.Checked(kEnglish);
    o.mode = english_ ? 1 : 0;
    TakeSizes(c);
    const double factor = english_ ? kCmPerInch : 1.0;
    // Back to 0.01 mm: 11.811 inches * 2.54 * 1000 is 29999.94, which the added 0.5 turns into
    // 30000 where the cast alone would give 29999.
    o.emfWidth = static_cast<int>(width_ * factor * 1000 + 0.5);
    o.emfHeight = static_cast<int>(height_ * factor * 1000 + 0.5);
    o.monochrome = c.Checked(kMonochrome);
    return true;
  }

 private:
  // Inches with three significant digits, centimetres as numbers show.
  void ShowSizes(SetupControls& c) {
    const int digits = english_ ? 3 : -1;
    NumberField w{kWidth, digits, 0, width_};
    NumberField h{kHeight, digits, 0, height_};
    ShowNumberField(c, &w);
    ShowNumberField(c, &h);
  }
  // A changed field is taken; an emptied one or one of no size keeps the
  // size it had.
  void TakeSizes(SetupControls& c) {
    // Width and height are judged separately, so a bad entry in one does not discard a good one in
    // the other.
    double value = width_;
    if (TakeNumber(c, kWidth, &value) && value > 0 && value < 1e12) width_ = value;
    value = height_;
    if (TakeNumber(c, kHeight, &value) && value > 0 && value < 1e12) height_ = value;
  }

  // The unit width_ and height_ are held in; whoever changes it has to convert or reread both.
  bool english_ = false;
  double width_ = 0;  // in the shown unit
  double height_ = 0;
};

class WindowsMetafileOptionsDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Windows Metafile Options",
        {FormGroup("Scaling mode:"), FormRadio(kFirstMode, "Anisotropic", true),
         FormRadio(kEnglish, "English (in mils)", false, true), FormEndGroup(), FormGroup("Picture size:", 60),
         FormText(kWidth, "Width:", 15), FormText(kHeight, "Height:", 15), FormEndGroup(),
         FormCheck(kMonochrome, "Monochrome")}};
    return layout;
  }

  void Open(SetupControls& c) override {
    const MetafileOptions& o = MetafilePictureOptions();
    ShowRadio(c, kFirstMode, 2, o.mode == 1 ? 1 : 0);
    ShowInteger(c, kWidth, View().gMetafileExtentWidth);
    ShowInteger(c, kHeight, View().gMetafileExtentHeight);
    ShowCheck(c, kMonochrome, o.monochrome);
    c.Focus(kWidth);
  }

  bool Ok(SetupControls& c) override {
    MetafileOptions& o = MetafilePictureOptions();
    o.mode = c.Checked(kEnglish) ? 1 : 0;
    // The present extent stays when the field yields no integer. Whether the size suits a metafile
    // is decided later, in MakeSheetWindowsMetafile.
    std::int32_t value = View().gMetafileExtentWidth;
    if (TakeInteger(c, kWidth, &value)) View().gMetafileExtentWidth = value;
    value = View().gMetafileExtentHeight;
    if (TakeInteger(c, kHeight, &value)) View().gMetafileExtentHeight = value;
    o.monochrome = c.Checked(kMonochrome);
    return true;
  }
};

}  // namespace

std::unique_ptr<SetupDialogModel> MakeEnhancedMetafileOptionsDialog() {
  return std::make_unique<EnhancedMetafileOptionsDialog>();
}

std::unique_ptr<SetupDialogModel> MakeWindowsMetafileOptionsDialog() {
  return std::make_unique<WindowsMetafileOptionsDialog>();
}

// The model lives on the stack for one run; what the user chose outlives it in
// MetafilePictureOptions, where Ok puts it.
bool AskEnhancedMetafileOptions(void* owner) {
  EnhancedMetafileOptionsDialog dialog;
  return RunSetupDialog(owner, dialog) == 1;
}

bool AskWindowsMetafileOptions(void* owner) {
  WindowsMetafileOptionsDialog dialog;
  return RunSetupDialog(owner, dialog) == 1;
}
