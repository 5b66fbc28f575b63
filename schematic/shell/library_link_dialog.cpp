/*
 * Edits the project's library links in one dialog and picks a section of an HSPICE library in a
 * second one. The buttons of the first change Doc().gLibraryLinks at once, so closing it commits
 * nothing further. After each change Fill rebuilds the list and shown_, which ties list lines to
 * link records, and ShowLink loads the fields from the line current_ points to. The section dialog
 * reads a shared cache, which HspiceLibraryBrowseDialog has to fill before opening it.
 */
#include "schematic/shell/library_link_dialog.h"

#include <strings.h>

#include <cctype>
#include <vector>

#include "schematic/model/file_paths.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/library_sections.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "schematic/shell/setup_form.h"

namespace {

constexpr int kLinkText = 105;
constexpr int kLinkBrowse = 108;
constexpr int kLibRadio = 109;
constexpr int kIncRadio = 110;
constexpr int kMdbRadio = 111;
constexpr int kSectionBox = 155;
constexpr int kSectionText = 112;
constexpr int kSectionBrowse = 113;
constexpr int kLinkList = 107;
constexpr int kAdd = 102;
constexpr int kModify = 106;
constexpr int kDelete = 103;
constexpr int kClearAll = 104;
constexpr int kLinkChars = 255;

// A range test, so the kinds that belong in the list must keep neighbouring values between these
// two.
bool ListedKind(const LibraryLink* link) { return link->kind >= kLinkLibraryFile && link->kind <= kLinkDatabaseModel; }

// Looks only at what follows the last dot, in either case: "cmos.LIB" is a library, "cmos.lib.txt"
// and a name without a dot are not.
bool IsLibraryFileName(const std::string& path) {
  auto dot = path.find_last_of('.');
  return dot != std::string::npos && strcasecmp(path.c_str() + dot, ".lib") == 0;
}

class LinksDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Edit Library and Model Links",
        {FormGroup("Enter/edit model link:"), FormText(kLinkText, "", kLinkChars),
         FormButton(kLinkBrowse, "Browse", true), FormRadio(kLibRadio, ".LIB", true),
         FormRadio(kIncRadio, ".INC", false, true), FormRadio(kMdbRadio, ".INC/MDB", false, true),
         FormCheck(kSectionBox, "HSPICE library file", true), FormEndGroup(), FormGroup("HSPICE library section:"),
         FormText(kSectionText, "", 127), FormButton(kSectionBrowse, "Browse", true), FormEndGroup(),
         FormList(kLinkList, ""), FormButton(kAdd, "Add"), FormButton(kModify, "Modify", true),
         FormButton(kDelete, "Delete", true), FormButton(kClearAll, "Clear All", true)},
        true};
    return layout;
  }
  void Open(SetupControls& c) override {
    // ResetSection also disables the section box, so it has to come before the .LIB state is set
    // up. With an empty list Fill loads no link and the fields stay as set here.
    ResetSection(c);
    // The kinds form one group, whose first button starts checked.
    c.SetChecked(kLibRadio, true);
    c.Enable(kSectionBox, true);
    Fill(c);
    c.Focus(kLinkList);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    // Text fields are read when a button needs them, so typing calls for no work.
    if (event == FormEvent::kTextChange) return;
    switch (id) {
      case kLinkList:
        // With no line selected, current_ keeps its earlier value.
        if (c.Selection(kLinkList) >= 0) {
          current_ = c.Selection(kLinkList);
          ShowLink(c);
        }
        break;
      // Only the box becomes available; the section field and its Browse button wait until the box
      // is checked.
      case kLibRadio: c.Enable(kSectionBox, true); break;
      case kIncRadio:
      case kMdbRadio: ResetSection(c); break;
      case kSectionBox:
        // sectionMark_ follows the box, and LinkText relies on it, so code that sets the box must
        // set the mark too.
        sectionMark_ = c.Checked(kSectionBox);
        c.Enable(kSectionText, sectionMark_);
        c.Enable(kSectionBrowse, sectionMark_);
        break;
      case kAdd: Add(c); break;
      case kModify: Modify(c); break;
      case kDelete: Delete(c); break;
      case kClearAll: ClearAll(c); break;
      case kLinkBrowse: BrowseLink(c); break;
      case kSectionBrowse: BrowseSection(c); break;
      default: break;
    }
  }
  bool Ok(SetupControls&) override { return true; }

 private:
  void ResetSection(SetupControls& c) {
    c.SetChecked(kSectionBox, false);
    c.Enable(kSectionBox, false);
    ShowTextField(c, kSectionText, "");
    c.Enable(kSectionText, false);
    c.Enable(kSectionBrowse, false);
    sectionMark_ = false;
  }
  void Fill(SetupControls& c) {
    shown_.clear();
    std::vector<std::string> lines;
    for (LibraryLink* link = Doc().gLibraryLinks.head; link; link = link->next) {
      if (!ListedKind(link)) continue;
      // Hidden kinds are skipped, so a list line is an index into shown_ and not a position in the
      // document's chain. A link without a path still gets an empty line, which keeps both in
      // step.
      shown_.push_back(link);
      lines.emplace_back(link->path ? link->path : "");
    }
    c.SetItems(kLinkList, lines);
    if (shown_.empty()) return;
    // Callers may leave current_ past the end. After Add with 5 links of which 3 are listed,
    // current_ is 5 and becomes 2, the last line.
    if (current_ >= static_cast<int>(shown_.size())) current_ = static_cast<int>(shown_.size()) - 1;
    if (current_ < 0) current_ = 0;
    c.Select(kLinkList, current_);
    ShowLink(c);
  }
  LibraryLink* Selected() const {
    return current_ >= 0 && current_ < static_cast<int>(shown_.size()) ? shown_[current_] : nullptr;
  }
  void ShowLink(SetupControls& c) {
    LibraryLink* link = Selected();
    if (!link) return;
    // Clears what the previous link left in the section fields; links that are not library files
    // then return with the box disabled.
    ResetSection(c);
    const char* text = link->path ? link->path : "";
    ShowTextField(c, kLinkText, text);
    // The kind itself picks one of the three buttons starting at kLibRadio, so the order of the
    // kinds and of the buttons must agree.
    ShowRadio(c, kLibRadio, 3, link->kind);
    if (link->kind != kLinkLibraryFile) return;
    c.Enable(kSectionBox, true);
    char file[kMaxPath];
    char section[kMaxPath];
    // "cmos.lib|TT" is shown as file "cmos.lib" and section "TT" with the box checked. A path
    // without a section keeps the whole text shown above.
    if (SplitLibrarySection(text, file, section, sizeof file)) {
      ShowTextField(c, kLinkText, file);
      c.SetChecked(kSectionBox, true);
      ShowTextField(c, kSectionText, section);
      c.Enable(kSectionText, true);
      c.Enable(kSectionBrowse, true);
      sectionMark_ = true;
    }
  }
  int CheckedKind(const SetupControls& c) const {
    if (c.Checked(kLibRadio)) return kLinkLibraryFile;
    if (c.Checked(kMdbRadio)) return kLinkDatabaseModel;
    return kLinkIncludeFile;
  }
  // The link text the fields make: with a section, "file|section".
  std::string LinkText(SetupControls& c) const {
    std::string text = c.Text(kLinkText);
    const std::string section = c.Text(kSectionText);
    // "cmos.lib" with section "TT" gives "cmos.lib|TT", the form ShowLink splits again. A section
    // left in the field counts only with .LIB and the box checked. The limit below covers path,
    // bar and section together.
    if (c.Checked(kLibRadio) && sectionMark_ && !section.empty()) text += "|" + section;
    return text.substr(0, kLinkChars);
  }
  void Add(SetupControls& c) {
    if (c.Text(kLinkText).empty()) return;
    // When no link comes back, the list and the change count stay as they were.
    if (!FindOrAddLibraryLink(LinkText(c).c_str(), CheckedKind(c), kLinkScopeProject)) return;
    current_ = Doc().gLibraryLinks.count;  // the last line
    Fill(c);
    ++Doc().gModifiedCount;
  }
  void Modify(SetupControls& c) {
    LibraryLink* link = Selected();
    if (!link) return;
    // The record is changed in place, so pointers to it stay valid. An empty field keeps the old
    // path, yet the kind is still taken from the buttons.
    if (!c.Text(kLinkText).empty()) {
      // The link owns its path string, so the old one is freed and a copy of the new text stored.
      MemFree(link->path);
      link->path = DuplicateString(LinkText(c).c_str());
    }
    link->kind = CheckedKind(c);
    Fill(c);
    ++Doc().gModifiedCount;
  }
  void Delete(SetupControls& c) {
    LibraryLink* link = Selected();
    if (!link) return;
    if (AskQuestionBox(1, "Delete model file link:\n%s", link->path ? link->path : "") != 1) return;
    // Parts are detached while the link still exists; after the removal they would refer to a
    // record that is gone.
    DetachPartsFromLinks({link});
    RemoveLibraryLink(link);
    // On the first line the field is emptied in case no link remains, as Fill then shows nothing;
    // otherwise Fill loads the link that moved up. Deleting a later line selects the one before
    // it, so deleting index 3 selects index 2.
    if (current_ == 0)
      ShowTextField(c, kLinkText, "");
    else
      --current_;
    Fill(c);
    ++Doc().gModifiedCount;
  }
  void ClearAll(SetupControls& c) {
    std::vector<const LibraryLink*> going;
    for (LibraryLink* link = Doc().gLibraryLinks.head; link; link = link->next)
      if (link->kind != kLinkHierarchyFile) going.push_back(link);
    // The collected set covers every kind but hierarchy files, even kinds the list hides, and has
    // to match what RemoveNonHierarchyLinks takes away.
    DetachPartsFromLinks(going);
    RemoveNonHierarchyLinks();
    ShowTextField(c, kLinkText, "");
    current_ = 0;
    Fill(c);
    ++Doc().gModifiedCount;
  }
  void BrowseLink(SetupControls& c) {
    FileDialogRequest request;
    request.title = "Select Library/Model Link File";
    request.filters = {{"Library files(*.lib)", "*.lib"},
                       {"Model files(*.mod)", "*.mod"},
                       {"Subcircuit files(*.sub)", "*.sub"},
                       {"Text files(*.txt)", "*.txt"},
                       {"All files(*.*)", "*.*"}};
    request.defaultExtension = "LIB";
    request.fileMustExist = true;
    request.showHelp = true;
    FileDialogResult result = ShowOpenFileDialog(c.Window(), request);
    if (result.outcome == FileDialogResult::kFailed) ErrorBox(0, "GetOpenFileName error 0x%lx", result.errorCode);
    // A cancelled dialog leaves quietly and the fields keep their contents; only a failure has
    // shown a message.
    if (result.outcome != FileDialogResult::kChosen) return;
    char text[kMaxPath];
    MakeRelativeToSchematic(result.path.c_str(), text, sizeof text);
    ShowTextField(c, kLinkText, text);
    ResetSection(c);
    // A library file stands for the first filter, anything else for the
    // include files.
    const bool library = IsLibraryFileName(result.path);
    // "cmos.lib" checks .LIB and makes the section box available, while "cmos.mod" checks .INC and
    // leaves it disabled by ResetSection.
    c.SetChecked(kMdbRadio, false);
    c.SetChecked(library ? kLibRadio : kIncRadio, true);
    c.SetChecked(library ? kIncRadio : kLibRadio, false);
    if (library) c.Enable(kSectionBox, true);
  }
  void BrowseSection(SetupControls& c) {
    const std::string file = c.Text(kLinkText);
    if (file.empty()) {
      InfoBox("No library file");
      return;
    }
    std::string section;
    // The field changes only when the dialog answers 1; closing it that way with no section chosen
    // empties the field.
    if (HspiceLibraryBrowseDialog(c.Window(), file, &section) == 1) ShowTextField(c, kSectionText, section.c_str());
  }

  int current_ = 0;
  bool sectionMark_ = false;
  std::vector<LibraryLink*> shown_;
};

constexpr int kSectionFile = 101;
constexpr int kSectionCount = 156;
constexpr int kSectionList = 102;

class SectionsDialog : public SetupDialogModel {
 public:
  // section is kept as a pointer and written by Ok, so the caller's string must outlive the
  // dialog.
  SectionsDialog(const std::string& file, std::string* section) : file_(file), section_(section) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Browse HSPICE Library Sections",
        {FormText(kSectionFile, "", kLinkChars), FormStatic(kSectionCount, ""), FormList(kSectionList, "")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    const LibrarySectionCache& cache = HspiceSectionCache();
    ShowTextField(c, kSectionFile, file_.c_str());
    c.Enable(kSectionFile, false);
    c.SetLabel(kSectionCount, "Library sections found (" + std::to_string(cache.sections.size()) + "):");
    std::vector<std::string> names;
    for (const LibrarySection& s : cache.sections) names.push_back(s.name);
    // The lines follow the cache's order, which lets Ok use the line number as an index into it;
    // the cache must not be refilled while the dialog is open.
    c.SetItems(kSectionList, names);
    c.Focus(kSectionList);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    // Activating a line also ends the dialog, so that event has to record the choice just as a
    // selection does.
    if (id == kSectionList && (event == FormEvent::kSelect || event == FormEvent::kActivate))
      chosen_ = c.Selection(kSectionList);
  }
  bool EndsOnActivate(int id) const override { return id == kSectionList; }
  bool Ok(SetupControls&) override {
    const LibrarySectionCache& cache = HspiceSectionCache();
    *section_ = chosen_ >= 0 && chosen_ < static_cast<int>(cache.sections.size()) ? cache.sections[chosen_].name : "";
    return true;
  }

 private:
  std::string file_;
  std::string* section_;
  int chosen_ = -1;
};

}  // namespace

int EditLibraryLinksDialog(void* owner) {
  // The refresh and purge come before the dialog, so its list holds only what they leave, and
  // before the change count is taken, so only edits made in the dialog count.
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  ClearHspiceSectionCache();
  LinksDialog dialog;
  // The links change as the buttons are pressed; none of it is recorded.
  const int changesBefore = Doc().gModifiedCount;
  const int result = RunSetupDialog(owner, dialog);
  // Tested whatever the result is, since the buttons have already changed the links even when the
  // dialog is not closed with OK.
  if (Doc().gModifiedCount != changesBefore) UndoDropForUnrecordedEdit();
  return result;
}

int HspiceLibraryBrowseDialog(void* owner, const std::string& file, std::string* section) {
  // Cleared first, so a caller gets an empty section when the file yields none; in that case no
  // dialog opens.
  section->clear();
  if (HspiceLibrarySections(file.c_str()) <= 0) return 0;
  SectionsDialog dialog(file, section);
  return RunSetupDialog(owner, dialog);
}
