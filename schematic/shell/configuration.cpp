#include "schematic/shell/configuration.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/ini_file.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/recent_files.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/library_globals.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

constexpr const char* kSuiteSection = "Quorvane";
constexpr const char* kEditorSection = "Schematic";
constexpr const char* kJobSection = "JobStatus";
// Strings are read as into a buffer of this many characters (the examples
// folder and the PDF viewer command take twice as many).
constexpr std::size_t kStringCapacity = 256;
constexpr std::size_t kLongStringCapacity = 512;

// A setting is replaced only by a value that is there and not empty.
template <std::size_t N>
bool ReadString(const qv::IniDocument& ini, const char* section, const char* key, char (&buffer)[N],
                std::size_t capacity = kStringCapacity) {
  std::string value = ini.GetString(section, key, "", capacity);
  if (value.empty()) return false;
  std::snprintf(buffer, N, "%s", value.c_str());
  return true;
}

// A colour setting: an index of the colour table, or -1 for the built-in
// colour. Index 3 marks objects being moved, which a normal paint leaves
// out, so a kind given colour 3 would vanish: such a value, like one outside
// the table, keeps the built-in colour.
int ReadColour(const qv::IniDocument& ini, const char* key) {
  int value = ini.GetInt(kEditorSection, key, -1);
  if (value < 0 || value >= kColourCount || value == 3) return -1;
  return value;
}

std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, slash + 1) : std::string();
}

}  // namespace

void LocateConfigFile() {
  std::string path;
  bool found = qv::LocateSuiteIni(path);
  std::snprintf(gIniPath, sizeof gIniPath, "%s", path.c_str());
  if (!found) ErrorBox(0, "Cannot write to QUORVANE.INI configuration file");
}

void LoadConfiguration() {
  qv::IniDocument ini;
  ini.Load(gIniPath);

  // [Quorvane]
  ReadString(ini, kSuiteSection, "BrowseFileCommand", gBrowseFileCommand);
  gPlatformSetting = ini.GetInt(kSuiteSection, "WinPlatform", gPlatformSetting);
  ReadString(ini, kSuiteSection, "EditFileCommand", gEditFileCommand);
  ReadString(ini, kSuiteSection, "SimulationCommand", gSimulationCommand);
  bool xspiceGiven = ReadString(ini, kSuiteSection, "XSPICECommand", gXspiceProgram);
  bool ltspiceGiven = ReadString(ini, kSuiteSection, "LTspiceCommand", gLtspiceProgram);
  std::string mode = ini.GetString(kSuiteSection, "LTspiceCommandMode", "", kStringCapacity);
  gLtspiceBatchMode = strcasecmp(mode.c_str(), "batch") == 0 ? 1 : 0;
  ReadString(ini, kSuiteSection, "PostProcessorCommand", gPostProcessorCommand);
  // The flat netlist utility, under the key the circuit text editor reads.
  ReadString(ini, kSuiteSection, "FlatNetlistCommand", gFlatUtilityCommand);
  gXspiceAvailable = ini.GetInt(kSuiteSection, "XSpiceOption", xspiceGiven ? 1 : 0);
  gLtspiceAvailable = ini.GetInt(kSuiteSection, "LTspiceOption", ltspiceGiven ? 1 : 0);
  gSimulatorOption = ini.GetInt(kSuiteSection, "SimulatorOption", 0);
  ReadString(ini, kSuiteSection, "LibraryPath", gLibraryPath);
  ReadString(ini, kSuiteSection, "LibraryFolder", gLibraryPath);
  ReadString(ini, kSuiteSection, "PartsFolder", gPartsFolder);
  ReadString(ini, kSuiteSection, "ExamplesPath", gExamplesFolder, kLongStringCapacity);
  ReadString(ini, kSuiteSection, "ProjectFolder", gProjectFolder);
  std::string viewer = ini.GetString(kSuiteSection, "PDFViewCommand", "", kLongStringCapacity);
  // Quoted, so that a viewer path with blanks stays one program name.
  if (!viewer.empty()) std::snprintf(gPdfViewCommand, sizeof gPdfViewCommand, "\"%s\"", viewer.c_str());

  if (gSimulatorOption == 1 && !gXspiceAvailable) gSimulatorOption = 0;
  if (gSimulatorOption == 2 && !gLtspiceAvailable) gSimulatorOption = 0;
  if (gSimulatorOption == 3 && !gSimulationCommand[0]) gSimulatorOption = 0;
  if (gSimulatorOption < 0 || gSimulatorOption > 3) gSimulatorOption = 0;

  // [Schematic]
  ReadString(ini, kEditorSection, "SymbolLibraryPath", gLibraryPath);
  ReadString(ini, kEditorSection, "PartsFolder", gPartsFolder);
  gAutoJunctionMode = ini.GetInt(kEditorSection, "AutoJunctionMode", 1);
  gRubberBandMode = ini.GetInt(kEditorSection, "RubberBandMode", 1);
  gPrinterPaperOrient = ini.GetInt(kEditorSection, "PrinterPaperOrient", -1);
  gCopyClipboardMetafileFormat = ini.GetInt(kEditorSection, "CopyClipboardMetafileFormat", 0);
  gDrawState.printerPenWidth = ini.GetInt(kEditorSection, "PrinterPenWidth", -1);
  ColourOverrides& colours = gDrawState.overrides;
  colours.wire = ReadColour(ini, "WireColor");
  colours.symbol = ReadColour(ini, "SymbolColor");
  colours.junction = ReadColour(ini, "JunctionColor");
  colours.label = ReadColour(ini, "LabelColor");
  colours.text = ReadColour(ini, "TextColor");
  ReadFontSettings(gIniPath, kEditorSection);
  gAutoSaveMode = ini.GetInt(kEditorSection, "AutoSaveMode", 0);
  gAutoSaveTimer = ini.GetInt(kEditorSection, "AutoSaveTimer", 15);
  if (gAutoSaveTimer < 0) {
    // A negative interval means no automatic saves.
    gAutoSaveMode = 0;
    gAutoSaveTimer = 15;
  }
  gAutoSaveRun = ini.GetInt(kEditorSection, "AutoSaveRun", 0);
  gCursorWireOption = ini.GetInt(kEditorSection, "CursorWireOption", 1);
  for (int i = 0; i < kRecentFileSlots; ++i) {
    std::string key = "RecentFile" + std::to_string(i + 1);
    std::string path = ini.GetString(kEditorSection, key, "", kStringCapacity);
    if (!path.empty()) SetRecentFileEntry(path.c_str(), i);
  }

  // [JobStatus]
  std::string last = ini.GetString(kJobSection, "LastPath", "", kStringCapacity);
  if (!last.empty()) {
    if (last.back() != '/') last += '/';
    std::snprintf(gSchematicFolder, sizeof gSchematicFolder, "%s", last.c_str());
  }
}

void SaveConfiguration() {
  char full[kMaxPath];
  if (gSchematicPath[0] && GetFullPath(gSchematicPath, full, sizeof full)) {
    std::snprintf(gSchematicPath, sizeof gSchematicPath, "%s", full);
    std::snprintf(gSchematicFolder, sizeof gSchematicFolder, "%s", FolderOf(full).c_str());
  }
  qv::IniDocument ini;
  ini.Load(gIniPath);
  ini.Set(kJobSection, "WorkType", std::string("0"));
  ini.Set(kJobSection, "LastPath", std::string(gSchematicFolder));
  ini.Set(kJobSection, "LastFile", std::string(gSchematicPath));
  ini.Set(kJobSection, "LastTitle", std::string(gTitleBlock.title));
  ini.SetInt(kSuiteSection, "SimulatorOption", gSimulatorOption);
  ini.SetInt(kEditorSection, "AutoJunctionMode", gAutoJunctionMode);
  ini.SetInt(kEditorSection, "RubberBandMode", gRubberBandMode);
  ini.Save(gIniPath);

  WriteFontSettings(gIniPath, kEditorSection);

  ini.Load(gIniPath);
  ini.SetInt(kEditorSection, "AutoSaveMode", gAutoSaveMode);
  ini.SetInt(kEditorSection, "AutoSaveTimer", gAutoSaveTimer);
  ini.SetInt(kEditorSection, "AutoSaveRun", gAutoSaveRun);
  AddRecentFile();
  for (int i = 0; i < kRecentFileSlots; ++i)
    ini.Set(kEditorSection, "RecentFile" + std::to_string(i + 1), std::string(GetRecentFileEntry(i)));
  ini.Save(gIniPath);
}

void SaveWindowPlacement() {
  qv::IniDocument ini;
  ini.Load(gIniPath);
  WindowPlacement placement;
  if (CurrentShellWindows().MainWindowPlacement(&placement)) {
    ini.SetInt(kEditorSection, "WindowShowMode", placement.showMode);
    if (placement.showMode == 1) {
      char text[64];
      std::snprintf(text, sizeof text, "%d %d %d %d", placement.left, placement.top, placement.right,
                    placement.bottom);
      ini.Set(kEditorSection, "WindowShowPos", std::string(text));
    }
  } else {
    ini.Set(kEditorSection, "WindowShowMode", std::string("0"));
    ini.Set(kEditorSection, "WindowShowPos", std::string());
  }
  ini.Save(gIniPath);
}

void RestoreWindowPlacement() {
  qv::IniDocument ini;
  ini.Load(gIniPath);
  int mode = ini.GetInt(kEditorSection, "WindowShowMode", 3);
  if (mode == 1) {
    std::string position = ini.GetString(kEditorSection, "WindowShowPos", "", kStringCapacity);
    if (position.empty()) return;
    int r[4] = {0, 0, 0, 0};
    std::sscanf(position.c_str(), "%d %d %d %d", &r[0], &r[1], &r[2], &r[3]);
    // A rectangle without area would give a window nobody can see.
    if (r[2] > r[0] && r[3] > r[1]) CurrentShellWindows().SetMainWindowRect(r[0], r[1], r[2], r[3]);
    gShowMaximized = 0;
  } else if (mode == 3) {
    gShowMaximized = 1;
  }
}
