/*
 * Keeps a library path and a model library path in the session and saves a symbol with them.
 * SaveSymbolDialog copies the kept texts into a state, hands it to the installed runner and, on
 * Save, writes the edited texts back before it saves from them. The two browse functions serve the
 * runner's buttons and change both the state and the kept texts.
 */
#include "schematic/drawing/symbol_save_dialog.h"

#include <cstdio>

#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library_save.h"

namespace {

constexpr std::size_t kKeptTextLimit = 256;

SymbolSaveDialogRunner& Runner() {
  static SymbolSaveDialogRunner runner;
  return runner;
}

// The precision cuts text at 256 bytes and kMaxPath bounds the write, so field must be an array of
// at least kMaxPath bytes.
void Keep(char* field, const std::string& text) {
  std::snprintf(field, kMaxPath, "%.*s", static_cast<int>(kKeptTextLimit), text.c_str());
}

void ReportDialogError(const FileDialogResult& result) {
  if (result.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetOpenFileName error 0x%lx", result.errorCode);
}

}  // namespace

// Hands back the runner it replaces, so that a caller can put it in again later.
SymbolSaveDialogRunner SetSymbolSaveDialogRunner(SymbolSaveDialogRunner runner) {
  SymbolSaveDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

SymbolSaveDialogState SymbolSaveDialogOpen() {
  SymbolSaveDialogState state;
  state.libraryPath = Session().gSymbolSavePath;
  state.modelLibrary = Session().gSymbolSaveModelLibrary;
  state.linkChecked = !state.modelLibrary.empty();
  return state;
}

void SymbolSaveBrowseLibrary(void* owner, SymbolSaveDialogState* state) {
  FileDialogRequest request;
  request.title = "Symbol Library Files";
  request.initialPath = Session().gSymbolSavePath;
  request.filters = {{"Symbol library files(*.sym)", "*.sym"}};
  request.defaultExtension = "SYM";
  FileDialogResult result = ShowOpenFileDialog(owner, request);
  ReportDialogError(result);
  if (result.outcome != FileDialogResult::kChosen) {
    // The state is left alone, so a Save still stores the text in the edit. If the dialog is
    // cancelled too, the path stays empty and the next SaveSymbolDialog proposes a name again.
    Session().gSymbolSavePath[0] = '\0';
    return;
  }
  Keep(Session().gSymbolSavePath, result.path);
  state->libraryPath = Session().gSymbolSavePath;
  char statement[kMaxPath];
  int has = GetLibraryStatement(result.path.c_str(), statement, sizeof statement);
  // statement is read only when one was found; otherwise the model text and the check are both
  // cleared, even after an earlier model browse.
  state->modelLibrary = has ? statement : "";
  state->linkChecked = has != 0;
}

void SymbolSaveBrowseModel(void* owner, SymbolSaveDialogState* state) {
  FileDialogRequest request;
  request.title = "Model Library Files";
  request.initialPath = Session().gSymbolSaveModelLibrary;
  request.filters = {{"Model library files(*.lib)", "*.lib"},
                     {"Model files(*.mod,*.inc,*.sub,*.sp,*.txt)", "*.mod;*.inc;*.sub;*.sp;*.txt"},
                     {"All files(*.*)", "*.*"}};
  request.defaultExtension = "LIB";
  request.fileMustExist = true;
  FileDialogResult result = ShowOpenFileDialog(owner, request);
  ReportDialogError(result);
  if (result.outcome != FileDialogResult::kChosen) {
    Session().gSymbolSaveModelLibrary[0] = '\0';
    return;
  }
  Keep(Session().gSymbolSaveModelLibrary, result.path);
  state->modelLibrary = Session().gSymbolSaveModelLibrary;
  state->linkChecked = true;
}

bool SymbolSaveDialogAccept(const SymbolSaveDialogState& state) {
  // What the edits show is what is saved, also after a cancelled browse.
  Keep(Session().gSymbolSavePath, state.libraryPath);
  Keep(Session().gSymbolSaveModelLibrary, state.modelLibrary);
  // The flag itself is not kept. SymbolSaveDialogOpen derives it from the model text, so a box
  // unchecked beside a remaining text comes up checked next time.
  return state.linkChecked;
}

int SaveSymbolDialog(void* owner, const SymbolRecord* symbol, const char* description) {
  if (Session().gSymbolSavePath[0] == '\0' && symbol && symbol->name[0] != '\0') {
    // For example, "XLM1" proposes "LM1.SYM" and "NPN" proposes "NPN.SYM".
    const char* name = symbol->name[0] == 'X' || symbol->name[0] == 'x' ? symbol->name + 1 : symbol->name;
    std::snprintf(Session().gSymbolSavePath, sizeof Session().gSymbolSavePath, "%s.SYM", name);
  }
  // Must come after the proposal, which reaches the dialog only through this copy of the kept
  // path.
  SymbolSaveDialogState state = SymbolSaveDialogOpen();
  int shown = Runner() ? Runner()(owner, &state) : 0;
  if (shown < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (shown == 0) return 0;
  bool link = SymbolSaveDialogAccept(state);
  int saved = SaveSymbolToLibrary(Session().gSymbolSavePath, symbol, description);
  if (link && saved > 0) AppendLibraryStatement(Session().gSymbolSavePath, Session().gSymbolSaveModelLibrary);
  return saved;
}
