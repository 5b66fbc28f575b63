/*
 * Turns a choice in the launch or help dialog into a program start. The ways that take a chosen
 * file apply the default extension where a file dialog gave the name, then store file, folder and
 * work type in gLauncherState through TakeAsLastProject, and then start a program. That order
 * matters, because the starts read the work type, and often the file, back from gLauncherState. An
 * output file leaves this path in TakeChosenFile: it goes to the waveform viewer, and the result 0
 * keeps the callers from starting an editor as well.
 */
#include "launcher/project_opens.h"

#include "common/find_file.h"
#include "launcher/example_copy.h"
#include "launcher/file_chooser.h"
#include "launcher/launcher_messages.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/program_starts.h"
#include "launcher/project_paths.h"

namespace qv::launcher {

namespace {

const FileFilterSpec kSchematicFilter{"Schematic files(*.sch)", "*.sch"};
const FileFilterSpec kHierarchyFilter{"Hierarchical schematic files(*.hsc)", "*.hsc"};
const FileFilterSpec kOutputFilter{"Output files(*.out)", "*.out"};

// The schematic editor opens maximised when StartMaximizedSchematic says so,
// or always (kMaximised) for the starts that do not ask the setting.
int StartWorkTypeProgram(const std::string& file, SchematicShow show = SchematicShow::kBySetting) {
  return StartProjectProgram(gLauncherState.workType, file, show);
}

// A chosen file becomes the last project, its kind the work type.
void TakeAsLastProject(const std::string& path, int workType) {
  // The old title belongs to the previous file, so it is cleared with it. The working folder
  // follows the file, since the programs started next work there. For "/work/amp.sch" the last
  // path becomes "/work/".
  LauncherState& s = gLauncherState;
  s.lastTitle.clear();
  s.lastFile = path;
  s.lastPath = FolderOfPath(path);
  SetWorkingFolder(s.lastPath);
  s.workType = workType;
  WriteWorkType();
}

// The rest of a choice of kind: an output file goes to the viewer (0), a
// project file stays the last project (1).
int TakeChosenFile(const std::string& path, int kind) {
  // A kind other than kChooseAny is stored as the work type unchanged, so kChooseSchematic and
  // kChooseCircuit must keep the values of kWorkSchematic and kWorkCircuit.
  TakeAsLastProject(path, kind == kChooseAny ? WorkTypeOfPath(path) : kind);
  // The output file has become the last project by now, and the work type is written; only the
  // editor start is left out.
  if (HasExtensionNoCase(path, ".out")) {
    StartViewer(path);
    return 0;
  }
  return 1;
}

// An example chosen in the Open Example dialog: its copy is opened when it
// cannot be edited where it is.
int StartExample(const std::string& chosen) {
  // OpenExample passes gLauncherState.lastFile by reference, so chosen changes as soon as
  // TakeAsLastProject stores the copy, and it must not be read after that. The work type found for
  // the chosen file is kept for the copy.
  const std::string file = ExampleToOpen(chosen);
  if (file.empty()) return 0;
  if (file != chosen) TakeAsLastProject(file, gLauncherState.workType);
  return StartWorkTypeProgram(file, SchematicShow::kMaximised);
}

OpenFileRequest NewProjectRequest() {
  OpenFileRequest r;
  r.title = "Open New Project";
  r.initialFolder = gLauncherState.projectFolder;
  // The name may be that of a file still to be made.
  r.fileMustExist = false;
  // The work type decides which filter comes first and which extension completes a bare name;
  // either way the other kinds can still be picked.
  if (gLauncherState.workType == kWorkCircuit) {
    r.filters = {{"SPICE circuit files(*.cir)", "*.cir"}, kSchematicFilter,
                 {"All circuit files(*.cir,*.sch)", "*.cir;*.sch"}};
    r.defaultExtension = "cir";
  } else {
    r.filters = {kSchematicFilter, kHierarchyFilter};
    r.defaultExtension = "sch";
  }
  return r;
}

OpenFileRequest ProjectFileRequest(const std::string& title, const std::string& initialFolder, int kind) {
  OpenFileRequest r;
  r.title = title;
  r.initialFolder = initialFolder;
  switch (kind) {
    case kChooseSchematic:
      r.filters = {kSchematicFilter, kHierarchyFilter};
      r.defaultExtension = "sch";
      break;
    case kChooseCircuit:
      r.filters = {{"SPICE circuit text files(*.cir,*.ckt,*.sp,*.cdl)", "*.cir;*.ckt;*.sp;*.cdl"},
                   kOutputFilter,
                   {"All files(*.*)", "*"}};
      r.defaultExtension = "cir";
      break;
    // kChooseAny sets no default extension, as the file may be of either kind.
    default:
      r.filters = {kSchematicFilter, {"SPICE circuit text files(*.cir)", "*.cir"},
                   {"All circuit files(*.sch,*.cir)", "*.sch;*.cir"}, kOutputFilter};
      break;
  }
  return r;
}

}  // namespace

int NewProject(FileChooser& chooser) {
  LauncherState& s = gLauncherState;
  // The project folder is the working folder while the dialog is open; a taken file then moves it
  // to the file's own folder.
  SetWorkingFolder(s.projectFolder);
  const OpenFileRequest request = NewProjectRequest();
  const FileChoice choice = chooser.Choose(request);
  switch (choice.outcome) {
    case FileChoice::kChosen: {
      // The extension has to be complete before the kind is judged, because WorkTypeOfPath counts
      // a name without one as a circuit.
      const std::string path = ApplyDefaultExtension(choice.path, request.defaultExtension);
      TakeAsLastProject(path, WorkTypeOfPath(path));
      return StartWorkTypeProgram(path);
    }
    case FileChoice::kFailed:
      ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", choice.errorCode);
      return StartWorkTypeProgram("", SchematicShow::kMaximised);
    case FileChoice::kCancelled: break;
  }
  return 0;
}

int OpenLastProject() {
  LauncherState& s = gLauncherState;
  SetWorkingFolder(s.lastPath);
  // With "amp.sch" as last file and SPICE text as work type, a sibling netlist is used under the
  // name it has on disk; without one the name becomes "amp.CIR". The last file is changed too, so
  // a second call finds a circuit and skips this step.
  if (s.workType == kWorkCircuit && WorkTypeOfPath(s.lastFile) == kWorkSchematic) {
    // The schematic's netlist, as the engine and the editors name it.
    const std::string netlist = FindSiblingNoCase(s.lastFile, ".CIR");
    s.lastFile = netlist.empty() ? ReplaceExtension(s.lastFile, ".CIR") : netlist;
  }
  return StartWorkTypeProgram(s.lastFile);
}

int ChooseProjectFile(FileChooser& chooser, const std::string& title, const std::string& initialFolder, int kind) {
  const OpenFileRequest request = ProjectFileRequest(title, initialFolder, kind);
  const FileChoice choice = chooser.Choose(request);
  if (choice.outcome == FileChoice::kFailed) {
    CaptionedErrorBox("Open error", "GetOpenFileName error 0x%lx", choice.errorCode);
    return 0;
  }
  // A cancel or an empty path leaves the last project and the work type untouched.
  if (choice.outcome != FileChoice::kChosen || choice.path.empty()) return 0;
  return TakeChosenFile(ApplyDefaultExtension(choice.path, request.defaultExtension), kind);
}

int OpenSavedSchematic(FileChooser& chooser) {
  // Only the result 1 means that lastFile names a file for the editor; after an output file it is
  // 0 although lastFile has changed.
  if (ChooseProjectFile(chooser, "Open Saved Schematic", gLauncherState.lastPath, kChooseSchematic) != 1) return 0;
  return StartSchematicEditor(gLauncherState.lastFile);
}

int OpenSavedCircuitFile(FileChooser& chooser) {
  if (ChooseProjectFile(chooser, "Open Saved Circuit File", gLauncherState.lastPath, kChooseCircuit) != 1) return 0;
  return StartCircuitEditor(gLauncherState.lastFile);
}

int OpenExample(FileChooser& chooser) {
  if (ChooseProjectFile(chooser, "Open Example", gLauncherState.examplesPath, kChooseAny) != 1) return 0;
  return StartExample(gLauncherState.lastFile);
}

int OpenExampleProject(const std::string& path) {
  if (path.empty()) return 0;
  // An output file is only viewed, so no copy is looked for. For other files the copy is settled
  // first, so that only the file really opened becomes the last project.
  const std::string file = HasExtensionNoCase(path, ".out") ? path : ExampleToOpen(path);
  if (file.empty() || TakeChosenFile(file, kChooseAny) != 1) return 0;
  return StartWorkTypeProgram(gLauncherState.lastFile, SchematicShow::kMaximised);
}

}  // namespace qv::launcher
