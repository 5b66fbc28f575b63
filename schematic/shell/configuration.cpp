/*
 * Moves settings between QUORVANE.INI and the shared state behind Session(), View() and Doc().
 * LocateConfigFile has to run first, because the other functions open the file through the
 * gIniPath it stores. Each of them loads its own copy of the whole file, and the writers change
 * single keys in that copy and save it back, so keys they do not touch survive. Loading goes from
 * the suite's section to the editor's, so an editor value can replace a suite value held in the
 * same variable. Window placement is read and written apart from the other settings.
 */
#include "schematic/shell/configuration.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/ini_file.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/simulation/simulation_runs.h"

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
  // The default is an empty string, so a missing key and an empty one look the same here: the
  // buffer keeps what it held and the caller gets false.
  std::string value = ini.GetString(section, key, "", capacity);
  if (value.empty()) return false;
  // A value longer than the buffer is cut to N - 1 characters and still counts as read.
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

// The slash stays on the result, so a file name can be appended directly: "/home/a/x.sch" gives
// "/home/a/". A path without a slash gives an empty string.
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, slash + 1) : std::string();
}

}  // namespace

// The path is stored even when the search reports failure, so the later loads and saves still have
// a name to work with; the user is only told.
void LocateConfigFile() {
  std::string path;
  bool found = qv::LocateSuiteIni(path);
  std::snprintf(Session().gIniPath, sizeof Session().gIniPath, "%s", path.c_str());
  if (!found) ErrorBox(0, "Cannot write to QUORVANE.INI configuration file");
}

// The order of the reads matters: several keys share one variable and the last one that is not
// empty wins, and the checks on the engine need the commands and options read before them.
void LoadConfiguration() {
  qv::IniDocument ini;
  ini.Load(Session().gIniPath);

  // [Quorvane]
  ReadString(ini, kSuiteSection, "BrowseFileCommand", Session().gBrowseFileCommand);
  // The present value serves as the default, so a missing key changes nothing.
  Session().gPlatformSetting = ini.GetInt(kSuiteSection, "WinPlatform", Session().gPlatformSetting);
  ReadString(ini, kSuiteSection, "EditFileCommand", Session().gEditFileCommand);
  ReadString(ini, kSuiteSection, "SimulationCommand", Session().gSimulationCommand);
  // Whether a command was given is kept for the option keys below, where it decides the default
  // availability of that engine.
  bool xspiceGiven = ReadString(ini, kSuiteSection, "XSPICECommand", Session().gXspiceProgram);
  bool ltspiceGiven = ReadString(ini, kSuiteSection, "LTspiceCommand", Session().gLtspiceProgram);
  std::string mode = ini.GetString(kSuiteSection, "LTspiceCommandMode", "", kStringCapacity);
  // Only the word "batch", in upper or lower case, turns batch mode on; a missing key or another
  // word gives 0.
  Session().gLtspiceBatchMode = strcasecmp(mode.c_str(), "batch") == 0 ? 1 : 0;
  ReadString(ini, kSuiteSection, "PostProcessorCommand", Session().gPostProcessorCommand);
  // The flat netlist utility, under the key the circuit text editor reads.
  ReadString(ini, kSuiteSection, "FlatNetlistCommand", Session().gFlatUtilityCommand);
  // An explicit option overrules the command: XSpiceOption=0 makes the engine unavailable even
  // when XSPICECommand is set. Without the option, a command in the file is enough to make it
  // available.
  Session().gXspiceAvailable = ini.GetInt(kSuiteSection, "XSpiceOption", xspiceGiven ? 1 : 0);
  Session().gLtspiceAvailable = ini.GetInt(kSuiteSection, "LTspiceOption", ltspiceGiven ? 1 : 0);
  Session().gSimulatorOption = ini.GetInt(kSuiteSection, "SimulatorOption", 0);
  // This key, LibraryFolder and the editor's SymbolLibraryPath all fill gLibraryPath, each one
  // replacing the one before it when it is not empty.
  ReadString(ini, kSuiteSection, "LibraryPath", Session().gLibraryPath);
  ReadString(ini, kSuiteSection, "LibraryFolder", Session().gLibraryPath);
  ReadString(ini, kSuiteSection, "PartsFolder", Session().gPartsFolder);
  ReadString(ini, kSuiteSection, "ExamplesPath", Session().gExamplesFolder, kLongStringCapacity);
  ReadString(ini, kSuiteSection, "ProjectFolder", Session().gProjectFolder);
  std::string viewer = ini.GetString(kSuiteSection, "PDFViewCommand", "", kLongStringCapacity);
  // Quoted, so that a viewer path with blanks stays one program name.
  if (!viewer.empty()) std::snprintf(Session().gPdfViewCommand, sizeof Session().gPdfViewCommand, "\"%s\"", viewer.c_str());

  // An engine that cannot be used falls back to 0. With SimulatorOption=2 and neither
  // LTspiceCommand nor LTspiceOption in the file, gLtspiceAvailable is 0 and the choice becomes 0.
  // Choice 3 depends on a simulation command instead of an availability flag, and numbers outside
  // 0 to 3 also end as 0.
  if (Session().gSimulatorOption == 1 && !Session().gXspiceAvailable) Session().gSimulatorOption = 0;
  if (Session().gSimulatorOption == 2 && !Session().gLtspiceAvailable) Session().gSimulatorOption = 0;
  if (Session().gSimulatorOption == 3 && !Session().gSimulationCommand[0]) Session().gSimulatorOption = 0;
  if (Session().gSimulatorOption < 0 || Session().gSimulatorOption > 3) Session().gSimulatorOption = 0;

  // [Schematic]
  ReadString(ini, kEditorSection, "SymbolLibraryPath", Session().gLibraryPath);
  ReadString(ini, kEditorSection, "PartsFolder", Session().gPartsFolder);
  Session().gAutoJunctionMode = ini.GetInt(kEditorSection, "AutoJunctionMode", 1);
  Session().gRubberBandMode = ini.GetInt(kEditorSection, "RubberBandMode", 1);
  Session().gPrinterPaperOrient = ini.GetInt(kEditorSection, "PrinterPaperOrient", -1);
  Session().gCopyClipboardMetafileFormat = ini.GetInt(kEditorSection, "CopyClipboardMetafileFormat", 0);
  View().gDrawState.printerPenWidth = ini.GetInt(kEditorSection, "PrinterPenWidth", -1);
  ColourOverrides& colours = View().gDrawState.overrides;
  colours.wire = ReadColour(ini, "WireColor");
  colours.symbol = ReadColour(ini, "SymbolColor");
  colours.junction = ReadColour(ini, "JunctionColor");
  colours.label = ReadColour(ini, "LabelColor");
  colours.text = ReadColour(ini, "TextColor");
  // The fonts are read by path and not from the document loaded above.
  ReadFontSettings(Session().gIniPath, kEditorSection);
  Session().gAutoSaveMode = ini.GetInt(kEditorSection, "AutoSaveMode", 0);
  Session().gAutoSaveTimer = ini.GetInt(kEditorSection, "AutoSaveTimer", 15);
  if (Session().gAutoSaveTimer < 0) {
    // A negative interval means no automatic saves.
    Session().gAutoSaveMode = 0;
    Session().gAutoSaveTimer = 15;
  }
  Session().gAutoSaveRun = ini.GetInt(kEditorSection, "AutoSaveRun", 0);
  Session().gCursorWireOption = ini.GetInt(kEditorSection, "CursorWireOption", 1);
  // The keys count from 1 and the slots from 0, so RecentFile1 goes to slot 0. An empty entry is
  // skipped and its slot stays as it is.
  for (int i = 0; i < kRecentFileSlots; ++i) {
    std::string key = "RecentFile" + std::to_string(i + 1);
    std::string path = ini.GetString(kEditorSection, key, "", kStringCapacity);
    if (!path.empty()) SetRecentFileEntry(path.c_str(), i);
  }

  // [JobStatus]
  std::string last = ini.GetString(kJobSection, "LastPath", "", kStringCapacity);
  // The folder must end in a slash because file names are joined to it without one: "/home/a" is
  // stored as "/home/a/".
  if (!last.empty()) {
    if (last.back() != '/') last += '/';
    std::snprintf(Doc().gSchematicFolder, sizeof Doc().gSchematicFolder, "%s", last.c_str());
  }
}

// Saves in two rounds, with the fonts written between them. The document's path is made absolute
// first, so that the job keys do not depend on the current folder of the program that reads them.
void SaveConfiguration() {
  char full[kMaxPath];
  // A document without a name, or a path that cannot be resolved, leaves both the path and the
  // folder as they are, and these are what gets written.
  if (Doc().gSchematicPath[0] && GetFullPath(Doc().gSchematicPath, full, sizeof full)) {
    std::snprintf(Doc().gSchematicPath, sizeof Doc().gSchematicPath, "%s", full);
    std::snprintf(Doc().gSchematicFolder, sizeof Doc().gSchematicFolder, "%s", FolderOf(full).c_str());
  }
  qv::IniDocument ini;
  ini.Load(Session().gIniPath);
  ini.Set(kJobSection, "WorkType", std::string("0"));
  ini.Set(kJobSection, "LastPath", std::string(Doc().gSchematicFolder));
  ini.Set(kJobSection, "LastFile", std::string(Doc().gSchematicPath));
  ini.Set(kJobSection, "LastTitle", std::string(Doc().gTitleBlock.title));
  ini.SetInt(kSuiteSection, "SimulatorOption", Session().gSimulatorOption);
  ini.SetInt(kEditorSection, "AutoJunctionMode", Session().gAutoJunctionMode);
  ini.SetInt(kEditorSection, "RubberBandMode", Session().gRubberBandMode);
  ini.Save(Session().gIniPath);

  WriteFontSettings(Session().gIniPath, kEditorSection);

  // The file is loaded again because the font settings were written to it by path. Saving the
  // earlier copy a second time would put the old font keys back.
  ini.Load(Session().gIniPath);
  ini.SetInt(kEditorSection, "AutoSaveMode", Session().gAutoSaveMode);
  ini.SetInt(kEditorSection, "AutoSaveTimer", Session().gAutoSaveTimer);
  ini.SetInt(kEditorSection, "AutoSaveRun", Session().gAutoSaveRun);
  // The list is updated before the loop so that the current document is among the entries written.
  // Empty slots are written as empty values, which LoadConfiguration skips.
  AddRecentFile();
  for (int i = 0; i < kRecentFileSlots; ++i)
    ini.Set(kEditorSection, "RecentFile" + std::to_string(i + 1), std::string(GetRecentFileEntry(i)));
  ini.Save(Session().gIniPath);
}

// The rectangle is written only for show mode 1. In another mode the old WindowShowPos stays in
// the file, so the last normal rectangle is not lost. When no placement can be had, mode 0 and an
// empty position are stored, and RestoreWindowPlacement does nothing with those.
void SaveWindowPlacement() {
  qv::IniDocument ini;
  ini.Load(Session().gIniPath);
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
  ini.Save(Session().gIniPath);
}

void RestoreWindowPlacement() {
  qv::IniDocument ini;
  ini.Load(Session().gIniPath);
  // Without the key the mode is 3, so a first start shows the window maximised.
  int mode = ini.GetInt(kEditorSection, "WindowShowMode", 3);
  if (mode == 1) {
    std::string position = ini.GetString(kEditorSection, "WindowShowPos", "", kStringCapacity);
    // Leaving here also leaves gShowMaximized at its present value.
    if (position.empty()) return;
    int r[4] = {0, 0, 0, 0};
    // Numbers that cannot be read stay 0. "100 50 900" gives a bottom of 0, which is not below the
    // top of 50, so the rectangle is refused while the window is still marked as not maximised.
    std::sscanf(position.c_str(), "%d %d %d %d", &r[0], &r[1], &r[2], &r[3]);
    // A rectangle without area would give a window nobody can see.
    if (r[2] > r[0] && r[3] > r[1]) CurrentShellWindows().SetMainWindowRect(r[0], r[1], r[2], r[3]);
    Session().gShowMaximized = 0;
  } else if (mode == 3) {
    Session().gShowMaximized = 1;
  }
}
