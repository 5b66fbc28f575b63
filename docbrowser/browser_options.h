// The browser's options, kept per user (a store that stands for the
// registry): word selection, measurement units, the main window's state and
// rectangle, page margins, and per document type the bar layouts and the
// word-wrap mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::docbrowser {

// Bar ids of the main window.
constexpr int kToolBarId = 59392;
constexpr int kStatusBarId = 59393;
constexpr int kFormatBarId = 59396;
constexpr int kRulerBarId = 59397;

// Word-wrap modes.
constexpr int kWrapNone = 0;
constexpr int kWrapToWindow = 1;
constexpr int kWrapToRuler = 2;

// The saved state of the frame's bars: one entry per bar, in the frame's
// own order. An empty layout means "as the frame makes them".
struct BarState {
  int barId = 0;
  bool visible = true;
  bool operator==(const BarState&) const = default;
};
using BarLayout = std::vector<BarState>;

std::vector<std::uint8_t> EncodeBarLayout(const BarLayout& layout);
// A damaged or foreign block gives an empty layout.
BarLayout DecodeBarLayout(const std::vector<std::uint8_t>& bytes);
// Whether any entry of the bar is visible; true for an empty layout.
bool BarShownInLayout(const BarLayout& layout, int barId);
// Sets the visibility of every entry of the bar; bars not in the layout
// stay out of it.
void SetBarShownInLayout(BarLayout& layout, int barId, bool shown);

struct DocTypeOptions {
  BarLayout primary;
  BarLayout auxiliary;
  int wrap = kWrapNone;
  bool operator==(const DocTypeOptions&) const = default;
};

// The option sets; the fallback is never stored.
enum DocTypeOptionsSlot : int { kOptText = 0, kOptRtf, kOptWord6, kOptWrite, kOptEmbedded, kOptFallback, kOptCount };

struct Rect32 {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect32&) const = default;
};

struct BrowserOptions {
  int wordSel = 1;
  int units = 1;  // row of the units table: 0 inches, 1 centimetres, 2 points, 3 picas
  int maximized = 0;
  Rect32 frameRect;                      // screen pixels; empty: the toolkit places the window
  Rect32 pageMargins{1800, 1440, 1800, 1440};  // twips: left, top, right, bottom
  std::array<DocTypeOptions, kOptCount> docTypes;
  bool operator==(const BrowserOptions&) const = default;
};

// Options with every default: wrap Text 0, RTF 1, Word 6 2, Write 2,
// embedded 2, fallback 0; units from the locale.
BrowserOptions DefaultBrowserOptions();

// Inches (0) when the user's locale measures in US units, else centimetres (1).
int DefaultUnitsForLocale();

// DocTypeOptionsFor: types 1 and 2 Word 6, 3 Write, 4 RTF, 5 and 6 Text,
// 9 embedded, others the fallback.
int DocTypeOptionsSlotFor(int docType);
DocTypeOptions& DocTypeOptionsFor(BrowserOptions& options, int docType);
BarLayout& BarLayoutFor(BrowserOptions& options, int docType, bool primary);

// The stored rectangle is kept only when its intersection with the screen is
// at least 10 pixels wide and high.
Rect32 ClampFrameRect(const Rect32& rect, int screenWidth, int screenHeight);

// The per-user store the options live in (sections and value names as the
// stored options have always used them).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool ReadInt(const std::string& section, const std::string& key, int& value) = 0;
  virtual void WriteInt(const std::string& section, const std::string& key, int value) = 0;
  virtual bool ReadBytes(const std::string& section, const std::string& key, std::vector<std::uint8_t>& value) = 0;
  virtual void WriteBytes(const std::string& section, const std::string& key,
                          const std::vector<std::uint8_t>& value) = 0;
  virtual void Flush() {}
};

// Reads the options over the defaults; the screen size clamps the frame
// rectangle.
void ReadRegistryOptions(SettingsStore& store, BrowserOptions& options, int screenWidth, int screenHeight);
void WriteRegistryOptions(SettingsStore& store, const BrowserOptions& options);

// A store in memory, for tests and for a program without a config file.
class MemorySettingsStore : public SettingsStore {
 public:
  bool ReadInt(const std::string& section, const std::string& key, int& value) override;
  void WriteInt(const std::string& section, const std::string& key, int value) override;
  bool ReadBytes(const std::string& section, const std::string& key, std::vector<std::uint8_t>& value) override;
  void WriteBytes(const std::string& section, const std::string& key, const std::vector<std::uint8_t>& value) override;

 private:
  struct Value {
    bool isInt = false;
    int i = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::pair<std::string, Value>> values_;
  Value* Find(const std::string& name);
};

}  // namespace qv::docbrowser
