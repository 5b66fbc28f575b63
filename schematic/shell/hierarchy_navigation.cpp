#include "schematic/shell/hierarchy_navigation.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "common/ascii_text.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/library_links.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/top_level_context.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/simulation/netlist_compiler.h"

namespace {

HierarchyState& State() { return Doc().gHierarchy; }

// A step of a compile's hierarchy files. The files are found, read and put
// back by the hierarchy code and the reader, which store into the program's
// document: a compile of another document makes it the program's for the
// length of the step.
template <typename Step>
auto OnHierarchyDocument(SchematicDocument& document, Step step) {
  std::optional<ScopedCurrentDocument> other;
  if (&document != &Doc()) other.emplace(document);
  return step();
}

// What a read of another file in place of the document changes besides
// the objects, kept so that the document comes back as it was.
struct ReadMarks {
  int named = 0;
  int backupPages = 0;
  int readCode = 0;
  int version = 0;
  char versionText[9] = {};
  int formatCode = 0;
  int labelPins = 0;

  void Take() {
    named = Doc().gHierarchyNamed;
    backupPages = Doc().gBackupPageCount;
    readCode = Doc().gSchematicReadCode;
    version = Doc().gFileVersion;
    std::memcpy(versionText, Doc().gFileVersionText, sizeof versionText);
    formatCode = Doc().gFileFormatCode;
    labelPins = Doc().gLabelPinPartCount;
  }
  void Give() const {
    Doc().gHierarchyNamed = named;
    Doc().gBackupPageCount = backupPages;
    Doc().gSchematicReadCode = readCode;
    Doc().gFileVersion = version;
    std::memcpy(Doc().gFileVersionText, versionText, sizeof versionText);
    Doc().gFileFormatCode = formatCode;
    Doc().gLabelPinPartCount = labelPins;
  }
};

// The document set aside while other files are read in its place: the
// live document of a file collection or of a compile's hierarchy files.
struct SetAside {
  TopLevelContext area{};
  ReadMarks marks;
  int paint = 0;
};

// A file as CheckSchematicFile finds it (beside the schematic when moved);
// empty when it cannot be opened (reported).
std::string FoundFile(const std::string& path) {
  char found[kMaxPath];
  std::snprintf(found, sizeof found, "%s", path.c_str());
  return CheckSchematicFile(found, sizeof found, 1, 1) ? std::string(found) : std::string();
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads path in place of the (set aside or disposable) document; 1 when
// read.
int ReadInPlace(const std::string& path) {
  return StoreSchematicRead(ReadSchematicFile(path, kReadHierarchyLevel));
}

// The level numbers before a move, to go back to when it fails.
struct LevelMarks {
  int level = 0;
  int current = -1;
  int previous = -1;
  int deepest = -1;
  std::string paths[kMaxHierarchyLevel];

  void Take() {
    level = Doc().gHierarchyLevel;
    current = State().currentIndex;
    previous = State().previousIndex;
    deepest = State().deepestIndex;
    for (int i = 0; i < kMaxHierarchyLevel; ++i) paths[i] = State().levelPaths[i];
  }
  void Give() const {
    Doc().gHierarchyLevel = level;
    State().currentIndex = current;
    State().previousIndex = previous;
    State().deepestIndex = deepest;
    for (int i = 0; i < kMaxHierarchyLevel; ++i) State().levelPaths[i] = paths[i];
  }
};

// After a failed read nothing is shown: the top-level document comes back.
void ShowTopAfterFailedRead() {
  RestoreTopLevelContext();
  Doc().gHierarchyLevel = 0;
  SyncHierarchyIndex();
  UpdateStatusBar();
  InvalidateSheet();
}

// The compile's set-aside document and whether the design was refused.
std::unique_ptr<SetAside> gCompileAside;
bool gCompileRefused = false;

}  // namespace

int OpenHierarchyLevelFile(const std::string& requested) {
  std::string path = FoundFile(requested);
  if (path.empty()) return 0;
  // The top-level document is in memory unless a level is shown already;
  // a level's document gives way to the read.
  if (!TopLevelContextSaved()) {
    SaveTopLevelContext();
    DetachTopLevelContext();
  }
  std::snprintf(Doc().gHierarchyPath, sizeof Doc().gHierarchyPath, "%s", path.c_str());
  SetSchematicPath(path.c_str());
  if (!ReadInPlace(path)) return -1;
  Doc().gHierarchySchematic = 1;
  Doc().gHierarchyFileShown = 1;
  UpdateStatusBar();
  InvalidateSheet();
  return 1;
}

std::string SelectedBlockPath() {
  const PartRecord* part = Doc().gSelectedPart;
  if (!part || !part->modelLink || part->modelLink->kind != kLinkHierarchyFile || !part->modelLink->path ||
      !part->modelLink->path[0])
    return std::string();
  std::string name = part->modelLink->path;
  if (name[0] == '/') return name;
  // A bare name is the file beside the schematic that holds the block.
  std::string beside = std::string(Doc().gSchematicFolder) + name;
  return FileExists(beside.c_str()) ? beside : name;
}

int OpenHierarchyBlock() {
  std::string path = SelectedBlockPath();
  if (path.empty()) return 0;
  if (Doc().gHierarchyLevel >= kMaxHierarchyLevel) {
    InfoBox("Hierarchy level %d is the deepest level that can be shown", kMaxHierarchyLevel);
    return 0;
  }
  LevelMarks before;
  before.Take();
  ++Doc().gHierarchyLevel;
  SyncHierarchyIndex();
  State().levelPaths[State().currentIndex] = path;
  int shown = OpenHierarchyLevelFile(path);
  if (shown == 1) return 1;
  before.Give();
  if (shown < 0) {
    // The read left nothing: the level before comes back, from the top
    // when that is the top-level document, else by reading its file again.
    if (before.level == 0 || OpenHierarchyLevelFile(before.paths[before.level - 1]) != 1) ShowTopAfterFailedRead();
  }
  return 0;
}

int GoToHierarchyLevel(int n) {
  HierarchyState& s = State();
  if (n < 0 || n > s.deepestIndex + 1 || n > kMaxHierarchyLevel) return 0;
  if (n == 0) {
    ReturnToTopLevel();
    return 1;
  }
  LevelMarks before;
  before.Take();
  Doc().gHierarchyLevel = n;
  SyncHierarchyIndex();
  if (HierarchyContextHoldsLevel()) {
    if (!TopLevelContextSaved()) {
      SaveTopLevelContext();
      DetachTopLevelContext();
    }
    RestoreHierarchyContext();
    UpdateStatusBar();
    return 1;
  }
  int shown = OpenHierarchyLevelFile(s.levelPaths[s.currentIndex]);
  if (shown == 1) return 1;
  if (shown == 0)
    before.Give();
  else
    ShowTopAfterFailedRead();
  return 0;
}

void GoToPreviousLevel() {
  const HierarchyState& s = State();
  if (s.previousIndex + 1 != Doc().gHierarchyLevel) GoToHierarchyLevel(s.previousIndex + 1);
}

int CollectHierarchyFiles() {
  State().files.clear();
  ShowWaitCursor(true);
  const int paint = View().gPaintEnabled;
  View().gPaintEnabled = 0;
  // The files are found from the top-level document: a level shown goes
  // into the hierarchy context while the top comes back.
  const bool level = Doc().gHierarchyLevel > 0;
  if (level) {
    SaveHierarchyContext();
    RestoreTopLevelContext();
  }
  int total = static_cast<int>(AddLinkedHierarchyFiles(std::string()).size());
  if (total > 0) {
    SetAside aside;
    aside.marks.Take();
    SetDocumentAside(aside.area);
    for (int pass = 0; pass < 1000; ++pass) {
      bool added = false;
      for (std::size_t i = 0; i < State().files.size() && !added; ++i) {
        if (State().files[i].visited) continue;
        State().files[i].visited = 1;
        std::string path = FoundFile(State().files[i].path);
        if (path.empty()) continue;
        // The file read before is freed by this read.
        if (!ReadInPlace(path)) continue;
        std::vector<int> uses = AddLinkedHierarchyFiles(FolderOf(path));
        State().files[i].uses = uses;
        total += static_cast<int>(uses.size());
        added = !uses.empty();
      }
      if (!added) break;
    }
    TakeDocumentBack(aside.area);
    aside.marks.Give();
  }
  if (level) {
    // The top-level document goes back into its area before the level is
    // shown again, so that the level's restore never frees it.
    SaveTopLevelContext();
    DetachTopLevelContext();
    RestoreHierarchyContext();
  }
  View().gPaintEnabled = paint;
  ShowWaitCursor(false);
  return total;
}

int HierarchyCycle(std::vector<std::string>* files) {
  if (FindHierarchyCycle(files)) return 1;
  // A file that is the top-level document itself closes a cycle too.
  const char* top = TopLevelContextSaved() ? Doc().gTopLevelContext.path : Doc().gSchematicPath;
  char topFull[kMaxPath];
  if (!GetFullPath(top, topFull, sizeof topFull)) return 0;
  for (const HierarchyFileEntry& e : State().files) {
    char full[kMaxPath];
    if (GetFullPath(e.path.c_str(), full, sizeof full) && qv::EqualsNoCase(full, topFull)) {
      if (files) *files = {topFull, e.path};
      return 1;
    }
  }
  return 0;
}

void InstallHierarchyNetlistHooks() {
  HierarchyNetlistHooks hooks;
  hooks.collectFiles = [](SchematicDocument& document) {
    return OnHierarchyDocument(document, [] {
      gCompileRefused = false;
      std::vector<std::string> paths;
      if (CollectHierarchyFiles() <= 0) return paths;
      for (const HierarchyFileEntry& e : State().files) paths.push_back(e.path);
      std::vector<std::string> cycle;
      if (HierarchyCycle(&cycle)) {
        std::string chain;
        for (const std::string& f : cycle) chain += (chain.empty() ? "" : " ->\n") + f;
        ErrorBox(0, "Hierarchy schematic blocks contain themselves:\n\n%s\n\nNetlist not compiled", chain.c_str());
        gCompileRefused = true;
      }
      return paths;
    });
  };
  hooks.loadFile = [](SchematicDocument& document, const std::string& requested) {
    return OnHierarchyDocument(document, [&requested] {
      if (gCompileRefused) return -1;
      std::string path = FoundFile(requested);
      if (path.empty()) return 0;
      if (!gCompileAside) {
        gCompileAside = std::make_unique<SetAside>();
        gCompileAside->marks.Take();
        SetDocumentAside(gCompileAside->area);
      }
      return ReadInPlace(path) ? 1 : 0;
    });
  };
  hooks.restoreDocument = [](SchematicDocument& document) {
    OnHierarchyDocument(document, [] {
      if (!gCompileAside) return;
      TakeDocumentBack(gCompileAside->area);
      gCompileAside->marks.Give();
      gCompileAside.reset();
    });
  };
  SetHierarchyNetlistHooks(std::move(hooks));
}
