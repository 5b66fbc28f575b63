#include "schematic/shell/bitmap_option_dialogs.h"

#include "schematic/shell/picture_export.h"

namespace {

// The type buttons in the order of their ids, and the type each stands for.
constexpr int kFirstType = 102;  // RGB, RLE4, RLE8, OS/2 PM
constexpr int kTypeOfButton[4] = {0, 2, 1, 3};
// The depth buttons and their bits per pixel.
constexpr int kFirstBits = 107;  // 1, 4, 8, 24
constexpr int kBitsOfButton[4] = {1, 4, 8, 24};

constexpr int kWidth = 114;
constexpr int kHeight = 115;
constexpr int kMonochrome = 116;
constexpr int kFirstArea = 112;  // drawing area, schematic window, full screen

// The size a picture is made at when the one entered has no width or height.
constexpr int kFallbackWidth = 1600;
constexpr int kFallbackHeight = 1200;

std::vector<FormItem> TypeAndBitsItems() {
  return {FormGroup("&Bitmap Type:"),
          FormRadio(kFirstType, "R&GB", true),
          FormRadio(kFirstType + 1, "R&LE4 compressed", false, true),
          FormRadio(kFirstType + 2, "RL&E8 compressed", false, true),
          FormRadio(kFirstType + 3, "OS2 &PM", false, true),
          FormEndGroup(),
          FormGroup("&Bits Per Pixel:"),
          FormRadio(kFirstBits, "&1", true),
          FormRadio(kFirstBits + 1, "&4", false, true),
          FormRadio(kFirstBits + 2, "&8", false, true),
          FormRadio(kFirstBits + 3, "&24", false, true),
          FormEndGroup()};
}

void ShowType(SetupControls& c, int type) {
  for (int i = 0; i < 4; ++i) c.SetChecked(kFirstType + i, kTypeOfButton[i] == type);
  if (type < 0 || type > 3) c.SetChecked(kFirstType, true);
}

int CheckedType(const SetupControls& c) { return kTypeOfButton[RadioIndex(c, kFirstType, 4)]; }

int CheckedBits(const SetupControls& c) { return kBitsOfButton[RadioIndex(c, kFirstBits, 4)]; }

// The depth follows the type: RLE4 and RLE8 check theirs and lock the
// buttons; RGB and OS/2 PM free them with the stored depth checked.
void DepthRule(SetupControls& c, int storedBits) {
  const int type = CheckedType(c);
  const bool fixed = type == 1 || type == 2;
  int button = type == 1 ? 2 : 1;  // RLE8 8 bits; RLE4, and a depth not 1, 8 or 24, 4 bits
  if (!fixed) {
    if (storedBits == 1) button = 0;
    if (storedBits == 8) button = 2;
    if (storedBits == 24) button = 3;
  }
  ShowRadio(c, kFirstBits, 4, button);
  for (int i = 0; i < 4; ++i) c.Enable(kFirstBits + i, !fixed);
}

bool IsTypeButton(int id) { return id >= kFirstType && id < kFirstType + 4; }

// The bitmap type and depth are what a BMP file stores; for any other
// picture they mean nothing and are not offered.
void OfferBmpChoices(SetupControls& c, bool bmp) {
  if (bmp) return;
  for (int i = 0; i < 4; ++i) {
    c.Enable(kFirstType + i, false);
    c.Enable(kFirstBits + i, false);
  }
}

class BitmapOptionsDialog : public SetupDialogModel {
 public:
  explicit BitmapOptionsDialog(bool bmp = true) : bmp_(bmp) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout = [] {
      FormLayout l{
          "Bitmap Picture Options",
          {FormText(kWidth, "Width:", 15), FormText(kHeight, "Height:", 15), FormCheck(kMonochrome, "Monochrome")}};
      for (const FormItem& item : TypeAndBitsItems()) l.items.push_back(item);
      return l;
    }();
    return layout;
  }

  void Open(SetupControls& c) override {
    const BitmapPictureSize& o = BitmapPictureOptions();
    ShowInteger(c, kWidth, o.width);
    ShowInteger(c, kHeight, o.height);
    ShowCheck(c, kMonochrome, o.monochrome);
    ShowType(c, o.type);
    DepthRule(c, o.bits);
    OfferBmpChoices(c, bmp_);
    c.Focus(kWidth);
  }

  void Command(SetupControls& c, int id, FormEvent) override {
    if (IsTypeButton(id)) DepthRule(c, BitmapPictureOptions().bits);
  }

  bool Ok(SetupControls& c) override {
    BitmapPictureSize& o = BitmapPictureOptions();
    std::int32_t value = o.width;
    if (TakeInteger(c, kWidth, &value)) o.width = value;
    value = o.height;
    if (TakeInteger(c, kHeight, &value)) o.height = value;
    // A picture needs both sides: one entered as 0 gives the standard size.
    if (o.width <= 0 || o.height <= 0) {
      o.width = kFallbackWidth;
      o.height = kFallbackHeight;
    }
    o.monochrome = c.Checked(kMonochrome);
    if (bmp_) {
      o.type = CheckedType(c);
      o.bits = CheckedBits(c);
    }
    return true;
  }

 private:
  bool bmp_;
};

class CaptureOptionsDialog : public SetupDialogModel {
 public:
  explicit CaptureOptionsDialog(bool bmp = true) : bmp_(bmp) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout = [] {
      FormLayout l{"Screen Capture Bitmap Options",
                   {FormGroup("Capture:"), FormRadio(kFirstArea, "Drawing area", true),
                    FormRadio(kFirstArea + 1, "Schematic window", false, true),
                    FormRadio(kFirstArea + 2, "Full screen", false, true), FormEndGroup()}};
      for (const FormItem& item : TypeAndBitsItems()) l.items.push_back(item);
      return l;
    }();
    return layout;
  }

  void Open(SetupControls& c) override {
    const CaptureOptionsData& o = CaptureOptions();
    ShowRadio(c, kFirstArea, 3, static_cast<int>(o.area));
    ShowType(c, o.type);
    DepthRule(c, o.bits);
    OfferBmpChoices(c, bmp_);
    c.Focus(kFirstArea + static_cast<int>(o.area));
  }

  void Command(SetupControls& c, int id, FormEvent) override {
    if (IsTypeButton(id)) DepthRule(c, CaptureOptions().bits);
  }

  bool Ok(SetupControls& c) override {
    CaptureOptionsData& o = CaptureOptions();
    o.area = static_cast<CaptureArea>(RadioIndex(c, kFirstArea, 3));
    if (bmp_) {
      o.type = CheckedType(c);
      o.bits = CheckedBits(c);
    }
    return true;
  }

 private:
  bool bmp_;
};

}  // namespace

std::unique_ptr<SetupDialogModel> MakeBitmapOptionsDialog(bool bmp) {
  return std::make_unique<BitmapOptionsDialog>(bmp);
}

std::unique_ptr<SetupDialogModel> MakeCaptureOptionsDialog(bool bmp) {
  return std::make_unique<CaptureOptionsDialog>(bmp);
}

bool AskBitmapOptions(void* owner, bool bmp) {
  // The first picture proposes the sheet's size.
  SheetPictureSize();
  BitmapOptionsDialog dialog(bmp);
  return RunSetupDialog(owner, dialog) == 1;
}

bool AskCaptureOptions(void* owner, bool bmp) {
  CaptureOptionsDialog dialog(bmp);
  return RunSetupDialog(owner, dialog) == 1;
}
