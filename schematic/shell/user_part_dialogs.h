// The user part dialogs: Open User Part (a list of the folder's part files
// beside a drawn preview of the selected one, with its part number,
// description and symbol), the user part editor behind Tools > User Part >
// New and Edit, and the small choice of where a part's symbol is browsed
// for. All are forms of the set-up dialog framework.
#pragma once

#include <string>
#include <vector>

#include "schematic/model/user_part_file.h"
#include "schematic/shell/setup_form.h"
#include "schematic/shell/spice_device_types.h"

// The device types a user part may name ("*$DEVICETYPE="): the value written
// and the text the editor's list shows.
struct UserPartDeviceType {
  const char* value;
  const char* shown;
};
constexpr int kUserPartDeviceTypeCount = 37;
extern const UserPartDeviceType kUserPartDeviceTypes[kUserPartDeviceTypeCount];

// Controls of the Open User Part dialog.
enum UserPartOpenControl {
  kOpenPartModel = 101,
  kOpenSymbol = 102,
  kOpenDescription = 103,
  kOpenPreview = 110,
  kOpenFolder = 121,
  kOpenFiles = 122,
};

// Who opens the dialog: Insert Part (paths resolved, symbol libraries
// listed too) or the editor (paths kept as written).
enum UserPartOpenMode { kUserPartOpenInsert = 0, kUserPartOpenEditor = 2 };

// The open dialog's rules: the entries of the folder (its parent as "..",
// subfolders in brackets, then the part files), the preview of the selected
// file and the file chosen on OK.
class UserPartOpenModel : public SetupDialogModel {
 public:
  UserPartOpenModel(int mode, std::string folder);
  ~UserPartOpenModel() override;
  const FormLayout& Layout() const override;
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;
  bool EndsOnActivate(int id) const override;

  const std::string& Folder() const { return folder_; }
  const std::vector<std::string>& Entries() const { return entries_; }
  // After OK: the file, the part read from it and the symbol it is drawn with.
  const std::string& ChosenPath() const { return chosen_; }
  const UserPart& Part() const { return part_; }
  const SymbolRecord* Symbol() const { return symbol_.get(); }

 private:
  void List(SetupControls& c);
  void Preview(SetupControls& c, const std::string& path);
  bool PreviewLibrary(const std::string& path);
  std::string Selected(const SetupControls& c) const;

  int mode_;
  std::string folder_;
  std::vector<std::string> entries_;
  std::string chosen_;
  UserPart part_;
  SymbolValue symbol_;
  bool previewed_ = false;
};

// Open User Part: 1 when a file was chosen (record, symbol and path filled
// when given), 0 when cancelled. A dialog that cannot be shown gives 0 after
// its message.
int OpenUserPartDialog(void* owner, UserPart* record, SymbolRecord* symbol, int mode, std::string* path = nullptr);

// Controls of the user part editor.
enum UserPartEditControl {
  kEditNumber = 101,
  kEditPath = 102,
  kEditModelFile = 103,
  kEditLinkNone = 104,
  kEditLinkInclude = 105,
  kEditLinkLibrary = 106,
  kEditSpiceDevice = 107,
  kEditPreview = 108,
  kEditDeviceType = 109,
  kEditDescription = 110,
  kEditNewSymbol = 111,
  kEditModelName = 112,
  kEditNetlist = 113,
  kEditBrowseFile = 114,
  kEditBrowseModel = 115,
  kEditSymbolName = 116,
  kEditSymbolSource = 117,
  kEditEditSymbol = 118,
  kEditSaveAs = 119,
  kEditBrowseSymbol = 120,
};

// The editor's rules over its own copy of a part and of the symbol shown.
// Save writes the part file; a save that fails keeps the dialog open with
// everything typed, and nothing is reported as saved.
class UserPartEditModel : public SetupDialogModel {
 public:
  UserPartEditModel(const UserPart& part, const SymbolRecord* symbol, bool newPart);
  ~UserPartEditModel() override;
  const FormLayout& Layout() const override;
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;
  bool Finished() const override { return finished_; }

  const UserPart& Part() const { return part_; }
  bool Saved() const { return saved_; }

 private:
  void ShowFields(SetupControls& c);
  // The default file name from the part number, then the save dialog; false
  // when no file was chosen.
  bool AskSavePath(SetupControls& c);
  // Reads the controls into the part and writes it: true when written.
  bool Save(SetupControls& c);
  void BrowseFile(SetupControls& c);
  void BrowseModelFile(SetupControls& c);
  void BrowseSymbol(SetupControls& c);
  void NewSymbol(SetupControls& c);
  void EditSymbol(SetupControls& c);

  UserPart part_;
  SymbolValue symbol_;
  bool newPart_;
  bool symbolChanged_ = false;
  bool saved_ = false;
  bool finished_ = false;
};

// Runs the editor on record: 1 when the part was saved; the record receives
// what the editor held either way.
int EditUserPartDialog(void* owner, UserPart* record, const SymbolRecord* symbol, bool newPart);
// The editor on a record an exporter or importer prepared (its path set),
// with its symbol embedded when one with a name is given.
int EditUserPartWithSymbol(void* owner, UserPart* record, const SymbolRecord* symbol);
// Browse for User Part Symbol: 0 symbol libraries, 1 other user parts, -1
// cancelled.
int BrowseUserPartSymbolDialog(void* owner);

// User Part > New (267): 1 when a part was saved.
int NewUserPartCommand(void* owner);
// User Part > Edit (268).
void EditUserPartCommand(void* owner);
