// The model database browser's document: the main index, the open library,
// the shown model and its composed text, the searches, and the hand-off of
// every model shown to the schematic editor.
//
// Views (the library tree, the model list and the text pane) register as
// listeners and are told what changed by a hint.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modeldb/model_database.h"

// Update hints.
constexpr int kHintLibraryOpened = 1;
constexpr int kHintModelPicked = 2;
constexpr int kHintModelFound = 3;
constexpr int kHintFindAllResults = 4;

constexpr int kMaxFindAllResults = 2000;

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  virtual void OnDocumentUpdate(int hint) = 0;
};

struct FindState {
  std::string text;  // at most 64 characters
  bool exactMatch = false;
  bool inSelectedLibrary = false;
  bool partNumber = true;
  bool modelName = true;
  bool deviceType = false;
  bool description = false;
  bool findNext = false;
  int lastLibrary = -1;
  int lastModel = -1;
};

struct FindResult {
  int library = -1;
  int model = -1;
  ModelIndexEntry entry;
};

// What the export of the shown model needs: index -1 before any model, -2
// after a protected one (which cannot be exported).
struct ExportModel {
  int index = -1;
  std::string modelName, symbolName, partNumber, deviceLetter, deviceType, description;
};

class SpiceLibDoc {
 public:
  int libraryCount = 0;
  int currentLibrary = -1;
  int modelCount = 0;
  int currentModel = -1;
  int currentModelLibrary = -1;
  std::string shownText;
  std::string descriptionText;
  std::string furtherText;
  std::string modelCode;
  std::string modelName;
  std::string partNumber;
  std::string symbolName;
  std::string defaultExtension = "TXT";
  std::string savePath;
  // The file name (without its folder) of the last Save As, or the shown
  // model's file name, and whether Save appends to it (model_text_save.h).
  std::string rememberedName;
  bool appendToFile = false;
  // The file named on the command line and the title the window shows
  // after the program's name; both "" without one.
  std::string pathName;
  std::string title;
  int resultCount = 0;
  std::vector<FindResult> results;
  FindState find;
  ExportModel exportModel;
  bool modified = false;

  // The database folder (with a trailing slash) read by OnNewDocument.
  std::string databaseFolder;
  // Where status texts go (the frame's status bar).
  std::function<void(const std::string&)> showStatus;

  void AddView(BrowserView* view) { views_.push_back(view); }
  void RemoveView(BrowserView* view);
  void UpdateAllViews(int hint, BrowserView* except = nullptr);

  // Empties the document and reads the main index: false when it cannot
  // be read (no document then).
  bool OnNewDocument();
  // A file named on the command line: it is not read; it becomes the
  // document's path, its name the title and, until a model is shown, the
  // file Save writes.
  void OnOpenDocument(const std::string& path);
  // Opens the library at a main index position: 1 opened (or open), 0
  // failed; report shows why.
  int OpenLibrary(int library, int report);
  // Reads the model's record: 1 read, 0 failed (after its message).
  int LoadModel(int model);
  // Builds shownText for the model and hands it to the schematic editor: 1
  // composed, 0 the record could not be read.
  int ComposeModelText(int model);
  // Loads and shows the model unless it is shown already: 1 shown.
  int SelectModel(int model, int hint);
  // A click on a list row: a row of the library's list or, in Find All mode,
  // a result.
  void PickListRow(int rowData, BrowserView* list = nullptr);
  // The models of the open library that lists show, in index order.
  std::vector<int> ListedModels() const;

  // Find (the dialog's text and flags are in find).
  void FindModelInLibraries();
  int FindModelInLibrary();
  void FindAllModels();
  // Find next model (Ctrl+N).
  void OnFindNextModel();
  // What the Find Model dialog ended with: its text and flags, and the
  // button (Find, Find Next or Find All).
  enum class FindAction { Find, FindNext, FindAll };
  void OnFindModel(const FindState& dialog, FindAction action);

 private:
  void HandOff(int model);

  std::vector<BrowserView*> views_;
  bool handOffFailureShown_ = false;
};

// The text pane's rules of one model, in CR LF lines.
std::string SyntaxTemplate(int modelId);
bool MatchModelText(const std::string& field, const std::string& text, bool exact);
// The list's "SPICE dev." column: "%c  (%s)", or "%c" without a type text.
std::string DeviceColumnText(const ModelIndexEntry& entry);
