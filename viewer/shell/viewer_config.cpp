/*
 * Moves the viewer's settings between the suite's INI file and the current session. OpenSuiteIni
 * must run first, since the reading and writing functions take the path it stores. Integer keys
 * are driven by tables that tie a key name to the place of its value and its limits; one loop
 * reads every table, while the writer takes them one by one to keep the order of the keys.
 * Strings, the font, expressions, colours and recent files are handled by hand. The window
 * placement is written separately, and DecideViewerWindowPlacement turns what was read into an
 * action at start-up.
 */
#include "viewer/shell/viewer_config.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "common/ascii_text.h"
#include "common/find_file.h"
#include "common/ini_file.h"
#include "viewer/data/fft.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/recent_files.h"

namespace qv::viewer {

namespace {

constexpr const char* kOrlenta = kViewerIniSection;

// Sizes of the buffers the keys were read into: a value keeps at most
// size - 1 characters.
constexpr std::size_t kBrowseCommandSize = 128;
constexpr std::size_t kCalculatorCommandSize = 256;
constexpr std::size_t kPathSize = 512;
constexpr std::size_t kFontNameSize = 256;

// Accepts blanks, one optional sign and then a digit; what follows the digit is not looked at. So
// " -5x" passes, while "", "-" and "+ 5" do not.
bool HasLeadingInteger(const std::string& value) {
  std::size_t i = 0;
  while (i < value.size() && qv::IsBlank(value[i])) ++i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  return i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]));
}

// Integer keys keep their current value when missing, unreadable or outside
// [lo, hi].
void ReadInt(const IniDocument& ini, const char* section, const char* key, int* target, int lo = INT32_MIN,
             int hi = INT32_MAX) {
  // The text is checked before it is converted, so that a word where a number belongs counts as
  // unreadable and does not turn into a value.
  const std::optional<std::string> text = ini.Find(section, key);
  if (!text || !HasLeadingInteger(*text)) return;
  const int value = ini.GetInt(section, key, *target);
  // Both limits are included. PrinterFontRatio (2 to 499) takes 499, but 500 leaves the value as
  // it was; it is not pulled back to the nearest limit.
  if (value >= lo && value <= hi) *target = value;
}

std::string ReadString(const IniDocument& ini, const char* section, const char* key, const std::string& current,
                       std::size_t size) {
  // The current value serves as the default, so a missing key changes nothing.
  return ini.GetString(section, key, current, size);
}

// An integer key of the viewer's section, where its value lives and the
// values it takes.
struct IntKey {
  const char* name;
  // A function instead of a pointer, because the address is worked out at each use: the table can
  // be a compile-time constant although Session() and Data() are reached only at run time.
  int* (*value)();  // where the setting lives in the current session
  int lo = INT32_MIN;
  int hi = INT32_MAX;
};

// The keys written back at exit, in the order they are written: the format
// and display settings (before the last session's file), the two program
// flags (before the expressions, the font and the recent files), the picture
// sizes (last).
constexpr IntKey kFormatKeys[] = {
    {"PlotArea", [] { return &Session().gViewerConfig.plotArea; }},
    {"LabelTraceMode", [] { return &Session().gViewerConfig.labelTraceMode; }},
    {"FmtGridMode", [] { return &Session().gViewerConfig.fmtGridMode; }},
    {"FmtPlotMode", [] { return &Session().gViewerConfig.fmtPlotMode; }},
    {"FmtPlotDir", [] { return &Session().gViewerConfig.fmtPlotDir; }, 0, 2},
    {"FmtRunInfo", [] { return &Session().gViewerConfig.fmtRunInfo; }},
    {"FmtTraceInfo", [] { return &Session().gViewerConfig.fmtTraceInfo; }},
    {"Cursor1Style", [] { return &Session().gViewerConfig.cursor1Style; }},
    {"Cursor2Style", [] { return &Session().gViewerConfig.cursor2Style; }},
    {"DisplayMode", [] { return &Session().gViewerConfig.displayMode; }, 0, 4},
    {"DisplayRenderMode", [] { return &Session().gRenderMode; }, 0, 1},
    {"SaveTraceHistory", [] { return &Session().gViewerConfig.saveTraceHistory; }},
    {"KeepOutFileHistory", [] { return &Session().gViewerConfig.keepOutFileHistory; }},
};
constexpr IntKey kProgramFlagKeys[] = {
    {"AutoRecallFormat", [] { return &Session().gAutoRecallFormat; }},
    {"AutoCloseOption", [] { return &Session().gAutoCloseOption; }},
};
constexpr IntKey kMetafileKeys[] = {
    {"WMFMetaFileMode", [] { return &Session().gViewerConfig.wmfMetaFileMode; }}, {"WMFMetaFileW", [] { return &Session().gViewerConfig.wmfMetaFileW; }},
    {"WMFMetaFileH", [] { return &Session().gViewerConfig.wmfMetaFileH; }},       {"WMFMetaFileMono", [] { return &Session().gViewerConfig.wmfMetaFileMono; }},
    {"EMFMetaFileMode", [] { return &Session().gViewerConfig.emfMetaFileMode; }}, {"EMFMetaFileW", [] { return &Session().gViewerConfig.emfMetaFileW; }},
    {"EMFMetaFileH", [] { return &Session().gViewerConfig.emfMetaFileH; }},       {"EMFMetaFileMono", [] { return &Session().gViewerConfig.emfMetaFileMono; }},
};
// Keys the user sets in the file; the viewer only reads them.
constexpr IntKey kReadOnlyKeys[] = {
    {"UnitScaleLabelMode", [] { return &Session().gViewerConfig.unitScaleLabelMode; }},
    {"PrinterFontRatio", [] { return &Session().gViewerConfig.printerFontRatio; }, 2, 499},
    {"PrinterPaperOrient", [] { return &Session().gViewerConfig.printerPaperOrient; }},
    {"PrintGridLineStyle", [] { return &Session().gViewerConfig.printGridLineStyle; }},
    {"PrintGridLineThick", [] { return &Session().gViewerConfig.printGridLineThick; }},
    {"CopyClipboardMetafileFormat", [] { return &Session().gViewerConfig.copyClipboardMetafileFormat; }},
    {"HistoryMaxKeep", [] { return &Session().gViewerConfig.historyMaxKeep; }, 0, 100},
    {"PrintMonochrome", [] { return &Session().gViewerConfig.printMonochrome; }},
    {"DebugLogOption", [] { return &Session().gViewerConfig.debugLogOption; }},
    {"WaveFileSampleRate", [] { return &Session().gViewerConfig.waveFileSampleRate; }, 101, 149999},
    {"FFTMaxSampleSizeN2", [] { return &Data().gFftMaxSampleSizeN2; }, 2, 29},
    // Megabytes of loaded values kept in memory; 0 puts every value in the
    // scratch files. Without the key a quarter of the physical memory.
    {"ScratchMemoryMB", [] { return &Data().gScratchMemoryMegabytes; }, 0},
    {"WindowShowMode", [] { return &Session().gViewerConfig.windowShowMode; }},
};
// Every table is read, in this order. A new key needs only a line in one of them to be read; to be
// written back as well it must stand in one of the first three.
constexpr std::span<const IntKey> kIntKeyGroups[] = {kFormatKeys, kProgramFlagKeys, kMetafileKeys, kReadOnlyKeys};

void WriteInts(IniDocument& ini, std::span<const IntKey> keys) {
  // The limits are not applied here; they act when the file is read again.
  for (const IntKey& key : keys) ini.SetInt(kOrlenta, key.name, *key.value());
}

}  // namespace

void OpenSuiteIni() {
  std::string path;
  if (!LocateSuiteIni(path)) ErrorBox(0, "Cannot open QUORVANE.INI configuration file");
  // The path is stored even after the error box, and start-up goes on.
  Session().gSuiteIniPath = path;
}

void ReadFontSettings(const IniDocument& ini, const char* section) {
  ViewerFontSettings& font = Session().gViewerConfig.font;
  const std::string name = ReadString(ini, section, "LastFontName", "DEFAULT", kFontNameSize);
  // A missing, empty or DEFAULT name (in either case of letters) ends the reading here: size and
  // options are not looked at, even if the file has them.
  if (name.empty() || EqualsNoCase(name, "DEFAULT")) {
    font.isDefault = true;
    return;
  }
  font.faceName = name;
  if (auto size = ini.Find(section, "LastFontSize"); size && !size->empty()) {
    // Fields are filled from the left until one is not a number. "20 0 0" sets height, width and
    // escapement and leaves orientation and weight as they were.
    std::sscanf(size->c_str(), "%d %d %d %d %d", &font.height, &font.width, &font.escapement, &font.orientation,
                &font.weight);
  }
  if (auto options = ini.Find(section, "LastFontOptions"); options && !options->empty()) {
    // Underline, strike-out and the two precisions are not taken back.
    int skipped = 0;
    // The positions must match the eight numbers WriteFontSettings prints. The second, third,
    // fifth and sixth are read into a dummy only to reach those behind them.
    std::sscanf(options->c_str(), "%d %d %d %d %d %d %d %d", &font.italic, &skipped, &skipped, &font.charSet,
                &skipped, &skipped, &font.quality, &font.pitchAndFamily);
  }
  // Both flags are needed: ViewerStartup applies a saved font only when it is present and not the
  // default.
  font.isDefault = false;
  font.present = true;
}

void WriteFontSettings(IniDocument& ini, const char* section) {
  const ViewerFontSettings& f = Session().gViewerConfig.font;
  // Large enough for the longer line: eight numbers of at most 11 characters, seven blanks and the
  // end mark make 96.
  char text[160];
  // The word DEFAULT stands for the default font, so ReadFontSettings finds its way back to it
  // whatever face name is still held.
  ini.Set(section, "LastFontName", f.isDefault ? std::string("DEFAULT") : f.faceName);
  std::snprintf(text, sizeof text, "%d %d %d %d %d", f.height, f.width, f.escapement, f.orientation, f.weight);
  ini.Set(section, "LastFontSize", std::string(text));
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d", f.italic, f.underline, f.strikeOut, f.charSet,
                f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily);
  ini.Set(section, "LastFontOptions", std::string(text));
}

void ReadViewerSettings() {
  IniDocument ini;
  ini.Load(Session().gSuiteIniPath);
  ViewerConfig& c = Session().gViewerConfig;

  c.browseFileCommand = ReadString(ini, kSuiteIniSection, "BrowseFileCommand", c.browseFileCommand, kBrowseCommandSize);
  Session().gCalculatorCommand = ReadString(ini, kSuiteIniSection, "CalculatorCommand", Session().gCalculatorCommand, kCalculatorCommandSize);
  const std::string pdf = ReadString(ini, kSuiteIniSection, "PDFViewCommand", "", kPathSize);
  // The path is put in quotes so that one with blanks stays a single argument when the command
  // text is split. The key therefore holds a program path without options. Without the key the
  // command keeps its earlier value.
  if (!pdf.empty()) c.pdfViewCommand = "\"" + pdf + "\"";

  for (std::span<const IntKey> keys : kIntKeyGroups)
    for (const IntKey& key : keys) ReadInt(ini, kOrlenta, key.name, key.value(), key.lo, key.hi);
  // The table gives this key no limits; they are applied here, and a bad value becomes 1 instead
  // of keeping the old one. 20 stays, 0 and 21 become 1.
  if (c.printGridLineThick <= 0 || c.printGridLineThick > 20) c.printGridLineThick = 1;
  c.lastSessionFile = ReadString(ini, kOrlenta, "LastSessionFile", c.lastSessionFile, kPathSize);
  for (int i = 1; i <= kMaxLastUserExpressions; ++i) {
    const std::string key = "LastUserExpression" + std::to_string(i);
    // Gaps close up: if only keys 1 and 3 are there, they become the first two entries and are
    // written back as 1 and 2.
    if (!ini.Find(kOrlenta, key)) continue;
    // The list may already hold entries, as nothing empties it here, so its size is tested as well
    // as the key number.
    if (c.lastUserExpressions.size() < static_cast<std::size_t>(kMaxLastUserExpressions))
      c.lastUserExpressions.push_back(ini.GetString(kOrlenta, key, "", kPathSize));
  }
  // Colours index the 16-entry palette: other values keep the default
  // rather than reach past it.
  for (int i = 0; i < kPrintTraceColors; ++i)
    ReadInt(ini, kOrlenta, ("PrintTraceColor" + std::to_string(i + 1)).c_str(), &c.printTraceColors[i], 0, 15);
  Session().gCalculatorCommand = ReadString(ini, kSuiteIniSection, "CalculatorCommand", Session().gCalculatorCommand, kCalculatorCommandSize);
  ReadFontSettings(ini, kOrlenta);
  // Recent files are read at the length they are kept with.
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    SetRecentFile(ini.GetString(kOrlenta, "RecentFile" + std::to_string(slot + 1), "", kPathSize), slot);
  // Kept as text; DecideViewerWindowPlacement takes it apart and checks it.
  c.windowShowPos = ReadString(ini, kOrlenta, "WindowShowPos", c.windowShowPos, kPathSize);
}

void WriteViewerSettings(const std::string& currentDataFile) {
  const ViewerConfig& c = Session().gViewerConfig;
  IniDocument ini;
  // The calls follow the order in which the keys are to be written, so moving one moves its key.
  // The keys of kReadOnlyKeys and the print colours are left out.
  WriteInts(ini, kFormatKeys);
  ini.Set(kOrlenta, "LastSessionFile", currentDataFile);
  WriteInts(ini, kProgramFlagKeys);
  // Limits the list to the number of keys that ReadViewerSettings looks for.
  const std::size_t expressions = std::min<std::size_t>(c.lastUserExpressions.size(), kMaxLastUserExpressions);
  for (std::size_t i = 0; i < expressions; ++i)
    ini.Set(kOrlenta, "LastUserExpression" + std::to_string(i + 1), c.lastUserExpressions[i]);
  WriteFontSettings(ini, kOrlenta);
  // Must come before the loop, so that the file open now is already in the slots being written.
  AddRecentFile(currentDataFile);
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    ini.Set(kOrlenta, "RecentFile" + std::to_string(slot + 1), GetRecentFile(slot));
  WriteInts(ini, kMetafileKeys);
  // A failed write is not reported: the settings are simply not kept.
  ini.Save(Session().gSuiteIniPath);
}

void WriteViewerWindowPlacement(int showCommand, const WindowRect& rect) {
  IniDocument ini;
  ini.SetInt(kOrlenta, "WindowShowMode", showCommand);
  // Modes 2 and 3 set only the mode, since the rectangle of a minimised or maximised window is not
  // the one to restore. Mode 0 blanks the rectangle.
  if (showCommand == 1) {
    char text[64];
    // Four numbers of at most 11 characters, three blanks and the end mark take 48 of the 64
    // bytes.
    std::snprintf(text, sizeof text, "%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
    ini.Set(kOrlenta, "WindowShowPos", std::string(text));
  } else if (showCommand == 0) {
    ini.Set(kOrlenta, "WindowShowPos", std::string());
  }
  ini.Save(Session().gSuiteIniPath);
}

WindowRestore DecideViewerWindowPlacement(WindowRect* rect) {
  const ViewerConfig& c = Session().gViewerConfig;
  // An empty rectangle is what mode 0 leaves behind, so it falls through to the window as created.
  if (c.windowShowMode == 1 && !c.windowShowPos.empty()) {
    WindowRect r;
    // All four numbers must be there and the area must not be empty: "10 10 10 400" is refused
    // because right equals left. The caller's rect is written only when the result is PlaceNormal.
    if (std::sscanf(c.windowShowPos.c_str(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom) == 4 &&
        r.right > r.left && r.bottom > r.top) {
      *rect = r;
      // A saved normal placement overrides a flag set earlier, such as by -showMax.
      Session().gShowMaximized = false;
      return WindowRestore::PlaceNormal;
    }
    return WindowRestore::LeaveAsCreated;
  }
  if (c.windowShowMode == 3) {
    Session().gShowMaximized = true;
    return WindowRestore::Maximize;
  }
  // Other modes, 2 among them, leave gShowMaximized alone, so a -showMax from the command line
  // still stands.
  return WindowRestore::LeaveAsCreated;
}

}  // namespace qv::viewer
