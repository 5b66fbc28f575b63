// A drawing target that records what is drawn as the records of a vector
// picture file of the Windows metafile family.
//
// The enhanced metafile (common/emf_target.h) and the placeable Windows
// metafile (common/wmf_target.h) share their drawing model: pens, brushes
// and fonts are objects that are created, selected into the picture's
// device and deleted; text colours, alignment and the clip rectangle are
// device state. This class keeps that model once: it applies the target's
// mapping, creates an object only when a drawing call needs a changed one,
// deletes the one it replaces, and asks the file format to encode each
// step. The file formats only write records.
//
// The picture's logical plane has its y axis pointing down, (0, 0) at the
// top-left corner, width x height logical units. Text cannot be measured:
// sizes are estimated from the font height, as the drawing layer expects of
// a picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw_target.h"

namespace qv {

// The text as UTF-16 code units (the enhanced metafile's text).
std::u16string Utf8ToUtf16(std::string_view text);
// The text in the Windows Western code page (the Windows metafile's text);
// characters that page lacks become '?'.
std::string Utf8ToWindows1252(std::string_view text);

class MetafileTarget : public DrawTarget {
 public:
  // width and height: the picture in its logical units.
  MetafileTarget(int width, int height, bool monochrome);

  FontMetrics Metrics() const override;
  TextSize TextExtent(std::string_view text) const override;
  bool CanMeasureText() const override { return false; }

  void DrawLine(int x1, int y1, int x2, int y2) override;
  void DrawPolyline(std::span<const DevicePoint> points) override;
  void DrawPolygon(std::span<const DevicePoint> points) override;
  void DrawRectangle(const DeviceRect& box) override;
  void DrawEllipse(const DeviceRect& box) override;
  void DrawArc(const DeviceRect& box, double startDeg, double endDeg) override;
  void SetPixel(int x, int y, DrawColour colour) override;
  void DrawText(int x, int y, std::string_view text) override;
  void Clear(DrawColour colour) override;

 protected:
  // The object table: slot numbers a format uses to name its objects.
  // Slots are reused lowest first, as a Windows metafile player assigns
  // them; the enhanced metafile keeps slot 0 for the picture itself.
  void SetFirstObjectSlot(int first) { firstSlot_ = first; }
  // The most slots in use at one time, the first unused ones included.
  int ObjectTableSize() const { return static_cast<int>(slots_.size()); }

  // Values already in the picture's logical units (y down).
  virtual void EncodeCreatePen(int slot, PenStyle style, int width, DrawColour colour) = 0;
  // hatch: the Windows hatch number (0-5), -1 for a plain brush.
  virtual void EncodeCreateBrush(int slot, bool null, DrawColour colour, int hatch) = 0;
  virtual void EncodeCreateFont(int slot, const FontSpec& font) = 0;
  virtual void EncodeSelect(int slot) = 0;
  virtual void EncodeDelete(int slot) = 0;
  virtual void EncodeTextColour(DrawColour colour) = 0;
  virtual void EncodeBackColour(DrawColour colour) = 0;
  virtual void EncodeBackMode(bool opaque) = 0;
  // The Windows text alignment flags.
  virtual void EncodeTextAlign(int flags) = 0;
  virtual void EncodeMoveTo(int x, int y) = 0;
  virtual void EncodeLineTo(int x, int y) = 0;
  virtual void EncodePoly(std::span<const DevicePoint> points, bool closed) = 0;
  virtual void EncodeRectangle(const DeviceRect& box) = 0;
  virtual void EncodeEllipse(const DeviceRect& box) = 0;
  virtual void EncodeArc(const DeviceRect& box, DevicePoint start, DevicePoint end) = 0;
  virtual void EncodePixel(int x, int y, DrawColour colour) = 0;
  virtual void EncodeText(int x, int y, std::string_view utf8) = 0;
  virtual void EncodeSaveState() = 0;
  virtual void EncodeRestoreState() = 0;
  virtual void EncodeIntersectClip(const DeviceRect& box) = 0;

  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }

  void ApplyMapping() override;
  void ApplyPen() override { pen_.changed = true; }
  void ApplyBrush() override { brush_.changed = true; }
  bool ApplyFont(const FontSpec&) override {
    font_.changed = true;
    return true;
  }
  void ApplyTextColours() override { coloursChanged_ = true; }
  void ApplyTextAlign() override { alignChanged_ = true; }
  void ApplyClip() override;

 private:
  // One kind of object the device holds: the current one's slot and
  // whether the device has it selected.
  struct ObjectState {
    int slot = -1;
    bool selected = false;
    bool changed = true;  // the target's value differs from the object's
  };

  DevicePoint Map(int x, int y) const;
  DeviceRect MapBox(const DeviceRect& box) const;
  int MapLength(int length) const;

  int TakeSlot();
  void FreeSlot(int slot);
  // Makes the device hold objects for the current pen / brush / font.
  void SelectPen();
  void SelectBrush();
  void SelectFont();
  void ReplaceObject(ObjectState* state, int slot);
  void SelectTextState();
  // Everything a shape needs.
  void PrepareShape();
  // Back from a saved state: the objects of the moment are selected again
  // and those kept alive for the saved state are deleted.
  void AfterRestore();
  // The device's state is no longer known: it is given again before use.
  void ForgetDeviceState();

  int width_;
  int height_;
  int firstSlot_ = 0;
  std::vector<bool> slots_;
  ObjectState pen_;
  ObjectState brush_;
  ObjectState font_;
  // Objects a saved state still refers to, deleted once it is restored.
  std::vector<int> savedSlots_;
  std::vector<int> deferredDeletes_;
  bool clipSaved_ = false;
  bool coloursChanged_ = true;
  bool alignChanged_ = true;
  std::optional<DrawColour> textColour_;
  std::optional<DrawColour> backColour_;
  std::optional<bool> opaque_;
  std::optional<int> align_;
  std::vector<DevicePoint> mapped_;
};

}  // namespace qv
