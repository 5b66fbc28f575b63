/*
 * Keeps the browser's state: the open library, the shown model and the text composed for it. The
 * library index and the record last read live in the global gModelDatabase, so opening a library
 * or reading a model changes what later calls see. OnNewDocument comes first, as OpenLibrary
 * checks positions against the libraryCount it sets. A pick or a search hit then goes through
 * LoadModel and ComposeModelText, which also hands the model off, and ends with a hint to the
 * views. Searches open libraries through the same global state.
 */
#include "modeldb/browser_document.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "modeldb/browser_messages.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_selection_file.h"

namespace {

// A model whose part number is exactly this text is left out of lists and searches but keeps its
// index, so list rows and model indices can differ.
constexpr const char* kNoList = "NOLIST";
constexpr const char* kLineEnd = "\r\n";

void ReplaceFirst(std::string* text, const std::string& what, const std::string& with) {
  const std::size_t at = text->find(what);
  if (at != std::string::npos) text->replace(at, what.size(), with);
}

// The search goes on behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty.
void ReplaceAll(std::string* text, const std::string& what, const std::string& with) {
  for (std::size_t at = text->find(what); at != std::string::npos; at = text->find(what, at + with.size()))
    text->replace(at, what.size(), with);
}

void Line(std::string* text, const std::string& line) { *text += line + kLineEnd; }

// Any position outside the index, such as the -1 of no open library, gives an empty name. The
// static string keeps the returned reference valid.
const std::string& LibraryName(int library) {
  static const std::string none;
  if (library < 0 || library >= static_cast<int>(gModelDatabase.libraries.size())) return none;
  return gModelDatabase.libraries[static_cast<std::size_t>(library)].libraryName;
}

}  // namespace

// An id without a template gives an empty string, on which ComposeModelText leaves the syntax
// lines out. The %m is filled with the model name there.
std::string SyntaxTemplate(int modelId) {
  switch (modelId) {
    case 1: return "* Dname anode knode %m";
    case 2: return "* Qname c b e %m";
    case 3: return "* Jname d g s %m";
    case 4: return "* Mname d g s b %m";
    case 7: return "* Sname node+ node- %m";
    case 11: return "* Kname <inductors list> <k value> %m";
    default: return std::string();
  }
}

// Both forms ignore case. Exact compares the whole field, otherwise the text may stand anywhere in
// it: "n41" finds "1N4148", but with exact only "1n4148" in full does.
bool MatchModelText(const std::string& field, const std::string& text, bool exact) {
  if (exact) return strcasecmp(field.c_str(), text.c_str()) == 0;
  return qv::Upper(field).find(qv::Upper(text)) != std::string::npos;
}

std::string DeviceColumnText(const ModelIndexEntry& entry) {
  const std::string letter(1, ModelElementLetter(entry.modelId));
  return entry.modelType.empty() ? letter : letter + "  (" + entry.modelType + ")";
}

// The document does not own its views, so a view must be removed before it is destroyed. Removing
// one that is not registered does nothing.
void SpiceLibDoc::RemoveView(BrowserView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void SpiceLibDoc::UpdateAllViews(int hint, BrowserView* except) {
  // Walks a copy, so a view may register or remove views while it is being told. One removed
  // meanwhile is still called in this round and must live until it ends.
  for (BrowserView* view : std::vector<BrowserView*>(views_))
    if (view != except) view->OnDocumentUpdate(hint);
}

// Everything is emptied before the index is read, so after a failure libraryCount is 0 and
// OpenLibrary refuses every position. A databaseFolder set beforehand is kept; only an empty one
// gets the default.
bool SpiceLibDoc::OnNewDocument() {
  shownText.clear();
  descriptionText.clear();
  furtherText.clear();
  modelCode.clear();
  modelName.clear();
  partNumber.clear();
  symbolName.clear();
  defaultExtension = "TXT";
  savePath.clear();
  pathName.clear();
  title.clear();
  resultCount = 0;
  results.clear();
  exportModel = ExportModel();
  modified = false;
  // The module's library index, record and texts.
  gModelDatabase.models.clear();
  gModelDatabase.record = ModelRecord();
  libraryCount = 0;
  currentLibrary = -1;
  modelCount = 0;
  currentModel = -1;
  currentModelLibrary = -1;
  if (databaseFolder.empty()) databaseFolder = ModelDatabaseFolder();
  if (ReadMainIndex(databaseFolder) != 1) return false;
  libraryCount = static_cast<int>(gModelDatabase.libraries.size());
  return true;
}

// Must follow OnNewDocument, which clears these three fields. The path /home/u/amp.lib gives the
// title amp.lib.
void SpiceLibDoc::OnOpenDocument(const std::string& path) {
  pathName = path;
  const std::size_t slash = path.find_last_of('/');
  title = slash == std::string::npos ? path : path.substr(slash + 1);
  savePath = path;
}

int SpiceLibDoc::OpenLibrary(int library, int report) {
  if (library < 0 || library >= libraryCount) return 0;
  // Remembered because a failure below resets currentLibrary, while the library that was open may
  // have to be opened again.
  const int before = currentLibrary;
  const int result = OpenDatabaseLibrary(library);
  if (result == 1) {
    currentLibrary = library;
    modelCount = static_cast<int>(gModelDatabase.models.size());
    return 1;
  }
  if (result == 2) {
    // A heading has no library file: the library opened before stays open
    // and stays the one the hand-off names.
    modelCount = static_cast<int>(gModelDatabase.models.size());
    return 1;
  }
  currentLibrary = -1;
  modelCount = 0;
  // A quiet caller gets no message and no library put back: currentLibrary stays -1. The searches
  // count such failures and reopen the former library themselves when nothing is found.
  if (result == 0 && !report) return 0;
  if (result == 0) mdb::InfoBox("Cannot open model database index file:\n%s", gModelDatabase.mdxPath.c_str());
  if (before >= 0 && OpenDatabaseLibrary(before) == 1) {
    currentLibrary = before;
    modelCount = static_cast<int>(gModelDatabase.models.size());
  }
  return 0;
}

int SpiceLibDoc::LoadModel(int model) {
  // Both limits are needed: a failed OpenLibrary sets modelCount to 0 whatever the global index
  // holds then.
  if (model < 0 || model >= modelCount || model >= static_cast<int>(gModelDatabase.models.size())) return 0;
  const int code = ReadModelAt(model);
  if (code < 0) {
    mdb::InfoBox("Cannot open model database file:\n%s", gModelDatabase.mdbPath.c_str());
    return 0;
  }
  // Negative codes mean the database file could not be opened, positive ones that reading it
  // failed; only the latter are shown with their number.
  if (code > 0) {
    mdb::ErrorBox(0, "Error code %d reading model database file:\n%s\n\nPlease contact Morvek Development support", code,
                  gModelDatabase.mdbPath.c_str());
    return 0;
  }
  ModelRecord& r = gModelDatabase.record;
  // Filled in the shared record itself, so the record and partNumber agree afterwards.
  if (r.partNumber.empty()) r.partNumber = r.modelName;
  symbolName = r.symbolName;
  modelName = r.modelName;
  partNumber = r.partNumber;
  return 1;
}

// The model index must be valid; ComposeModelText checks it before the call.
void SpiceLibDoc::HandOff(int model) {
  const ModelIndexEntry& entry = gModelDatabase.models[static_cast<std::size_t>(model)];
  std::string reason;
  const int result =
      WriteModelSelection(currentLibrary, model, entry.modelName.c_str(), LibraryName(currentLibrary).c_str(), &reason);
  if (result == 0) {
    // A successful write arms the message again, so a later failure is reported anew.
    handOffFailureShown_ = false;
    return;
  }
  // Told once, in the status bar: a box for every model shown would make
  // the browser unusable where the folder cannot be written.
  if (handOffFailureShown_) return;
  handOffFailureShown_ = true;
  if (showStatus)
    showStatus("Cannot write " + ModelSelectionPath() + ": the schematic editor does not receive the models shown" +
               (reason.empty() ? std::string() : " (" + reason.substr(0, reason.size() - 1) + ")"));
}

int SpiceLibDoc::ComposeModelText(int model) {
  if (model < 0 || model >= static_cast<int>(gModelDatabase.models.size())) return 0;
  const ModelIndexEntry& entry = gModelDatabase.models[static_cast<std::size_t>(model)];
  bool isProtected = entry.protectedFlag != 0;
  // Reads the record itself, so it does not depend on a LoadModel before it; that is why the part
  // number's fallback to the model name is repeated below.
  if (ReadModelAt(model) != 0) return 0;
  // Stands before the protection check, so protected models are handed to the schematic editor
  // too.
  HandOff(model);
  const ModelRecord& r = gModelDatabase.record;
  // Either the index entry or the record can mark a model as protected.
  isProtected = isProtected || r.protectedFlag != 0;
  std::string version;
  GetLibraryVersionText(&version);
  std::string text;
  Line(&text, "");
  Line(&text, "*Quorvane library (ver " + version + "): " + LibraryName(currentLibrary) + ".MDB");
  Line(&text, "*PART NUMBER: " + (r.partNumber.empty() ? r.modelName : r.partNumber));
  Line(&text, "*MODEL NAME:  " + r.modelName);
  Line(&text, "*SYMBOL:      " + r.symbolName);
  std::vector<std::string> syntax = r.syntax;
  // The record's own syntax lines win; the template serves only when there are none. For model id
  // 1 and the name D1 it becomes "* Dname anode knode D1" once %m is replaced.
  if (syntax.empty() && !SyntaxTemplate(entry.modelId).empty()) syntax.push_back(SyntaxTemplate(entry.modelId));
  for (std::string& s : syntax) {
    ReplaceFirst(&s, "%m", r.modelName);
    BlankCommentMarker(&s);
  }
  if (syntax.size() == 1) {
    Line(&text, "*SYNTAX:    " + syntax[0]);
  } else if (!syntax.empty()) {
    Line(&text, "*SYNTAX:");
    for (const std::string& s : syntax) Line(&text, "*  " + s);
  }
  if (!r.examples.empty()) {
    Line(&text, "*EXAMPLE:");
    for (std::string e : r.examples) {
      ReplaceAll(&e, "%m", r.modelName);
      BlankCommentMarker(&e);
      Line(&text, "*  " + e);
    }
  }
  Line(&text, "*");
  // A leading asterisk makes a line a comment in SPICE, so it is added where the stored line lacks
  // one.
  for (const std::string& c : r.comments) Line(&text, !c.empty() && c[0] == '*' ? c : "* " + c);
  if (isProtected) {
    Line(&text, "");
    Line(&text, "*** PROTECTED MODEL ***");
    Line(&text, "*** FOR USE BY QUORVANE SIMULATOR ONLY ***");
    Line(&text, "");
    // A protected model's text ends here, before its lines or parameters are written, and the
    // fresh ExportModel carries nothing over from the model shown before.
    shownText = text;
    exportModel = ExportModel();
    exportModel.index = -2;
    return 1;
  }
  Line(&text, "*");
  if (entry.modelId < 0 || r.kind < 0) {
    // At least one of the two is negative here, so the smaller one is always an invalid value: id
    // 1 with kind -1 prints -1.
    Line(&text, "*ERROR: Invalid model type found = " + std::to_string(std::min(entry.modelId, r.kind)));
  } else if (r.kind == 0) {
    // Kind 0 holds its definition as finished text lines, copied unchanged; positive kinds are
    // built from the parameter list.
    for (const std::string& l : r.lines) Line(&text, l);
  } else {
    text += ".MODEL " + r.modelName + " " + r.modelKeyword + " (";
    for (std::size_t i = 0; i < r.parameters.size(); ++i) {
      // Starts a SPICE continuation line before every fifth parameter, the first included: seven
      // parameters give one line of five and one of two.
      if (i % 5 == 0) text += std::string(kLineEnd) + "+  ";
      text += " " + r.parameters[i].name + "=" + qv::FormatC("%G", static_cast<double>(r.parameters[i].value));
    }
    Line(&text, " )");
  }
  Line(&text, "");
  shownText = text;
  exportModel.index = model;
  exportModel.modelName = r.modelName;
  exportModel.symbolName = r.symbolName;
  exportModel.partNumber = r.partNumber.empty() ? r.modelName : r.partNumber;
  exportModel.deviceLetter = std::string(1, ModelElementLetter(entry.modelId));
  exportModel.deviceType = entry.className;
  exportModel.description = entry.description;
  return 1;
}

int SpiceLibDoc::SelectModel(int model, int hint) {
  // Both indices count, since model 3 of one library is not model 3 of another.
  if (model < 0 || (model == currentModel && currentLibrary == currentModelLibrary)) return 0;
  if (LoadModel(model)) {
    currentModel = model;
    currentModelLibrary = currentLibrary;
    ComposeModelText(model);
  }
  UpdateAllViews(hint);
  return 1;
}

void SpiceLibDoc::PickListRow(int rowData, BrowserView* list) {
  int model = -1;
  // With Find All results listed, the row indexes results, and the hit's library must be open
  // before its model can be loaded.
  if (resultCount > 0) {
    if (rowData < 0 || rowData >= resultCount) return;
    const FindResult& result = results[static_cast<std::size_t>(rowData)];
    if (!OpenLibrary(result.library, 1)) return;
    model = result.model;
  } else {
    // Otherwise the row counts listed models only: if model 1 of four is hidden, row 1 is model 2.
    const std::vector<int> rows = ListedModels();
    if (rowData < 0 || rowData >= static_cast<int>(rows.size())) return;
    model = rows[static_cast<std::size_t>(rowData)];
  }
  if (model == currentModel && currentLibrary == currentModelLibrary) return;
  if (LoadModel(model)) {
    currentModel = model;
    currentModelLibrary = currentLibrary;
    ComposeModelText(model);
  }
  // The list that was clicked is left out of the update.
  UpdateAllViews(kHintModelPicked, list);
}

std::vector<int> SpiceLibDoc::ListedModels() const {
  std::vector<int> rows;
  for (int i = 0; i < static_cast<int>(gModelDatabase.models.size()) && i < modelCount; ++i)
    if (gModelDatabase.models[static_cast<std::size_t>(i)].partNumber != kNoList) rows.push_back(i);
  return rows;
}

int SpiceLibDoc::FindModelInLibrary() {
  // Find Next goes on behind the last hit. With hits at 2 and 5, repeated calls return 2, 5 and
  // -1; the -1 kept in lastModel makes the next call start at 0 again.
  int start = find.findNext && find.lastModel >= 0 ? find.lastModel + 1 : 0;
  int hit = -1;
  for (int i = start; i < static_cast<int>(gModelDatabase.models.size()); ++i) {
    const ModelIndexEntry& m = gModelDatabase.models[static_cast<std::size_t>(i)];
    if (m.partNumber == kNoList) continue;
    // One ticked field that matches is enough; with no field ticked nothing is found.
    if ((find.partNumber && MatchModelText(m.partNumber, find.text, find.exactMatch)) ||
        (find.modelName && MatchModelText(m.modelName, find.text, find.exactMatch)) ||
        (find.deviceType && MatchModelText(m.className, find.text, find.exactMatch)) ||
        (find.description && MatchModelText(m.description, find.text, find.exactMatch))) {
      hit = i;
      break;
    }
  }
  find.lastModel = hit;
  return hit;
}

void SpiceLibDoc::FindModelInLibraries() {
  if (find.text.empty()) return;
  const int former = currentLibrary;
  int hit = -1;
  if (find.inSelectedLibrary) {
    if (currentLibrary >= 0) hit = FindModelInLibrary();
  } else {
    int failures = 0;
    const int first = find.findNext && find.lastLibrary >= 0 ? find.lastLibrary : 0;
    for (int library = first; library < libraryCount && hit < 0; ++library) {
      if (gModelDatabase.libraries[static_cast<std::size_t>(library)].libraryName.empty()) continue;
      // Only the last hit's library goes on after the hit; the others are
      // searched from their start.
      if (library != first) find.lastModel = -1;
      if (library != currentLibrary && !OpenLibrary(library, 0)) {
        ++failures;
        continue;
      }
      hit = FindModelInLibrary();
    }
    // Libraries that fail to open are skipped and reported together in one box after the loop.
    if (failures > 0) mdb::InfoBox("Error opening %d model database index files", failures);
    // A search without a hit leaves the user in the library that was open before it.
    if (hit < 0 && former >= 0 && currentLibrary != former) OpenLibrary(former, 1);
  }
  if (hit < 0) {
    mdb::InfoBox("%s not found", find.text.c_str());
    return;
  }
  SelectModel(hit, kHintModelFound);
  // Together with lastModel this is where Find Next goes on.
  find.lastLibrary = currentLibrary;
}

void SpiceLibDoc::FindAllModels() {
  if (find.text.empty()) return;
  const int former = currentLibrary;
  resultCount = 0;
  results.clear();
  // Makes FindModelInLibrary go on behind each hit, so the inner loop collects a library's hits
  // until it returns -1.
  find.findNext = true;
  int failures = 0;
  for (int library = 0; library < libraryCount && resultCount < kMaxFindAllResults; ++library) {
    if (gModelDatabase.libraries[static_cast<std::size_t>(library)].libraryName.empty()) continue;
    if (!OpenLibrary(library, 0)) {
      mdb::InfoBox("Error opening %d model database index files", ++failures);
      continue;
    }
    find.lastModel = -1;
    for (int hit = FindModelInLibrary(); hit >= 0 && resultCount < kMaxFindAllResults; hit = FindModelInLibrary()) {
      // The entry is copied because the index in memory changes when the next library is opened.
      results.push_back({currentLibrary, hit, gModelDatabase.models[static_cast<std::size_t>(hit)]});
      ++resultCount;
    }
  }
  // The walk used up the Find Next position, so it is reset and a later Find Next starts at the
  // first library.
  find.findNext = false;
  find.lastModel = -1;
  find.lastLibrary = -1;
  if (resultCount > 0) {
    // The last library opened by the search stays open; PickListRow opens the one a result belongs
    // to.
    UpdateAllViews(kHintFindAllResults);
    return;
  }
  if (former >= 0 && currentLibrary != former) OpenLibrary(former, 1);
  mdb::InfoBox("%s not found", find.text.c_str());
}

void SpiceLibDoc::OnFindNextModel() {
  find.findNext = true;
  FindModelInLibraries();
}

void SpiceLibDoc::OnFindModel(const FindState& dialog, FindAction action) {
  // The dialog's state replaces find as a whole, so the position of the last hit is saved first
  // and put back after it.
  const int lastLibrary = find.lastLibrary, lastModel = find.lastModel;
  find = dialog;
  find.text = find.text.substr(0, 64);
  find.findNext = action == FindAction::FindNext;
  find.lastLibrary = lastLibrary;
  find.lastModel = lastModel;
  if (find.text.empty()) return;
  if (action == FindAction::FindAll) {
    FindAllModels();
    return;
  }
  // A plain Find starts over; only Find Next keeps the position.
  if (!find.findNext) find.lastLibrary = find.lastModel = -1;
  FindModelInLibraries();
}
