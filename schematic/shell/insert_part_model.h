// The Insert Part dialog's rules: the lists of common part symbols (the
// default library) and of parts in use, the choices the buttons bring in
// (a library symbol, a model database part, a hierarchy block, a logic
// symbol, a user part file), the typed name, the preview's symbol and what
// Insert does.
//
// The window (ui/insert_part_window.cpp) only moves values between its
// controls and an InsertPartModel, so tests drive every rule without it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schematic/model/insert_part_choice.h"
#include "schematic/model/symbol_value.h"

struct PartRecord;

// Where the buttons get their parts. Each symbol source fills the
// (initialised) symbol and answers above 0 when something was chosen; a
// source that is not set leaves its button off.
struct InsertPartSources {
  std::function<int(void* owner, SymbolRecord* symbol)> partSymbol;      // "Part Symbol"
  std::function<int(void* owner, SymbolRecord* symbol)> databaseModel;   // "Model Library Part"
  // A name typed in "Name:" that neither list holds: the database's model of
  // that name into symbol (1), or 0 without a word when it has none.
  std::function<int(const std::string& name, SymbolRecord* symbol)> databaseModelNamed;
  // The database link of a common part's model (its value, its device
  // letter): the link a common part without a model statement gets, or empty.
  std::function<std::string(const std::string& name, char letter)> commonModelLink;
  std::function<int(void* owner, SymbolRecord* symbol)> hierarchyBlock;  // "Hierarchy Block"
  std::function<SymbolRecord*(void* owner)> logicSymbol;                 // "Digital U Element"
  // "User Part": the user part file chosen, or empty.
  std::function<std::string(void* owner)> userPartFile;
};

// The sources the editor has: the model database selection, and the user
// part file dialog the window layer installs.
InsertPartSources EditorInsertPartSources();
void SetUserPartFileChooser(std::function<std::string(void* owner)> chooser);

// The radio buttons that say what kind of part was chosen.
enum InsertPartKindButton { kKindSymbol = 144, kKindLibraryModel = 145, kKindUserPart = 146, kKindOther = 147 };

class InsertPartModel {
 public:
  explicit InsertPartModel(InsertPartSources sources);
  ~InsertPartModel();
  InsertPartModel(const InsertPartModel&) = delete;
  InsertPartModel& operator=(const InsertPartModel&) = delete;

  // The dialog opens: the last accepted choice is offered again as a part
  // in use when its entry still exists, and both lists are filled.
  void Open();
  const std::vector<std::string>& CommonRows() const { return commonRows_; }
  const std::vector<std::string>& InUseRows() const { return inUseRows_; }
  int CommonRow() const { return commonRow_; }
  int InUseRow() const { return inUseRow_; }
  const InsertPartChoice& Choice() const { return choice_; }
  int State() const { return state_; }
  int KindButton() const;
  // The symbol the preview shows (null: nothing).
  const SymbolRecord* PreviewSymbol() const;
  // What the typed-name field shows.
  const std::string& TypedName() const { return typedName_; }
  const InsertPartSources& Sources() const { return sources_; }

  // A row of a list selected (a double click then calls Accept).
  void SelectCommon(int row);
  void SelectInUse(int row);
  // A click on the common row already selected: a row the typed name
  // selected becomes chosen as a click on another row chooses it (its name
  // goes into the name field); the list sends no selection change for it.
  void ClickCommon(int row);
  // The buttons.
  void ChoosePartSymbol(void* owner);
  void ChooseDatabaseModel(void* owner);
  void ChooseHierarchyBlock(void* owner);
  void ChooseLogicSymbol(void* owner);
  void ChooseUserPart(void* owner);
  // Takes the user part file at path as the choice: true when it was read
  // and its symbol loaded. A symbol library (.sym) stands for a part too:
  // its first symbol, with the library's model statement.
  bool TakeUserPartFile(const std::string& path);
  // The name field changed: the text as the field keeps it (31 characters,
  // cut at the first comma and blank, upper case); the row Insert would take
  // for it (a value, else a symbol name, equal to it) is selected, else the
  // first common row that begins with it, and shown (fields and preview) as
  // a click on it shows it. Insert then takes what the typed name names.
  void EditName(const std::string& text);
  // Insert: true to close the dialog with OK (after its message otherwise).
  bool Accept();
  // The dialog closed: with ok and a symbol, the symbol is attached to the
  // part and 1 answered; else 0. The accepted choice is kept for next time.
  int Finish(bool ok, PartRecord* part);

 private:
  void Reset(bool keepCommon, bool keepInUse);
  bool LoadCommonSymbol(int position);
  bool TakeSymbolLibraryFile(const std::string& path);
  void TakeButtonSymbol(int state, const char* defaultSource, bool withModelLink, bool nameOrValue);
  // A typed name the common list does not hold: a part in use of that name,
  // else the database's model; false when neither has it.
  bool TakeTypedElsewhere(const std::string& name);
  void ShowTypedRow(int row);
  int InUseRowToIndex(int row) const;
  void FillLists();
  void ShowChoice();

  InsertPartSources sources_;
  InsertPartChoice choice_;
  int state_ = kChoiceNone;
  SymbolRecord* chosen_ = nullptr;  // a table, library or source symbol
  SymbolValue working_;             // what the buttons deliver
  bool previewWorking_ = false;
  std::vector<std::string> commonRows_;
  std::vector<std::string> inUseRows_;
  std::vector<int> inUseIndexes_;
  int commonRow_ = -1;
  int inUseRow_ = -1;
  std::string typedName_;
  std::string lastTypedName_;
  // The common row shown was selected by typing, not chosen.
  bool typedRowShown_ = false;
};

// Insert > Part: runs the dialog through the window layer's runner (which
// shows the window over the model and answers whether it closed with OK) and
// puts the chosen symbol into part. 1 when a symbol was attached.
using InsertPartRunner = int (*)(void* owner, InsertPartModel& model);
void SetInsertPartRunner(InsertPartRunner runner);
int InsertPartDialog(void* owner, PartRecord* part);
