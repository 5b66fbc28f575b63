/*
 * Shows one document in three panes that do not call each other: they change the document and
 * react to the hints it sends. A click in the tree opens a library and announces it, which refills
 * the list; a chosen row goes to PickListRow, and the text pane reloads when a model is picked or
 * found. The tree and the list raise filling_ while they rebuild, because the controls report
 * programmatic selections like clicks. Each view registers itself on construction and leaves on
 * destruction, so the document must outlive all three.
 */
#include "modeldb/ui/browser_views.h"

#include "modeldb/model_text_save.h"

namespace qv::modeldb {

namespace {

constexpr const char* kNoList = "NOLIST";

class LibraryItemData : public wxTreeItemData {
 public:
  explicit LibraryItemData(int library) : library(library) {}
  int library;
};

// Gives -1 for an invalid item or one without library data, the same value the document holds when
// no library is open.
int ItemLibrary(const wxTreeCtrl* tree, const wxTreeItemId& item) {
  const auto* data = item.IsOk() ? dynamic_cast<LibraryItemData*>(tree->GetItemData(item)) : nullptr;
  return data ? data->library : -1;
}

// FromUTF8 yields an empty string for bytes that are not valid UTF-8, so such a text shows as
// blank.
wxString FromText(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

LibraryTreeView::LibraryTreeView(wxWindow* parent, SpiceLibDoc& doc)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE),
      doc_(doc) {
  doc_.AddView(this);
  Bind(wxEVT_TREE_SEL_CHANGED, &LibraryTreeView::OnSelChanged, this);
  FillLibraryTree();
}

LibraryTreeView::~LibraryTreeView() { doc_.RemoveView(this); }

void LibraryTreeView::FillLibraryTree() {
  filling_ = true;
  Freeze();
  DeleteAllItems();
  // The root carries the data 0: clicking it opens the first entry.
  const wxTreeItemId root = AddRoot("MODEL LIBRARIES", -1, -1, new LibraryItemData(0));
  // Both parents start at the root, so a library or sub-library that comes before any category
  // still gets a place in the tree.
  wxTreeItemId lastCategory = root, lastLibrary = root;
  wxTreeItemId current;
  for (int i = 0; i < static_cast<int>(gModelDatabase.libraries.size()); ++i) {
    const MainIndexEntry& e = gModelDatabase.libraries[static_cast<std::size_t>(i)];
    wxTreeItemId item;
    if (e.level == kLevelCategory) {
      // Resetting lastLibrary too keeps a sub-library that directly follows a category under that
      // category, not under the previous category's last library.
      item = lastCategory = lastLibrary = AppendItem(root, FromText(e.description), -1, -1, new LibraryItemData(i));
    } else if (e.level == kLevelLibrary) {
      item = lastLibrary = AppendItem(lastCategory, FromText(e.description), -1, -1, new LibraryItemData(i));
    } else if (e.level == kLevelSubLibrary) {
      item = AppendItem(lastLibrary, FromText(e.description), -1, -1, new LibraryItemData(i));
    }
    // An entry of any other level has no item, so it cannot become the selection.
    if (item.IsOk() && i == doc_.currentLibrary) current = item;
  }
  Expand(root);
  if (current.IsOk()) {
    SelectItem(current);
    EnsureVisible(current);
  } else {
    UnselectAll();
  }
  Thaw();
  filling_ = false;
}

// Walks the tree with its own stack. The root also carries 0, so it is passed over for
// non-negative positions: ItemOf(0) finds the first entry's item and ItemOf(-1) the root. The
// result is invalid when nothing matches.
wxTreeItemId LibraryTreeView::ItemOf(int library) const {
  std::vector<wxTreeItemId> stack{GetRootItem()};
  while (!stack.empty()) {
    const wxTreeItemId item = stack.back();
    stack.pop_back();
    if (!item.IsOk()) continue;
    if (library < 0 ? item == GetRootItem() : (item != GetRootItem() && ItemLibrary(this, item) == library))
      return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
      stack.push_back(child);
  }
  return wxTreeItemId();
}

void LibraryTreeView::OnDocumentUpdate(int hint) {
  if (hint == kHintFindAllResults) {
    // Results can span libraries, so none stays open and the refill ends with nothing selected.
    // The zero modelCount also disables "In selected library" in the Find Model dialog.
    doc_.currentLibrary = -1;
    doc_.modelCount = 0;
    FillLibraryTree();
  } else if (hint == kHintModelFound) {
    // Rebuilding only when the selection differs keeps the branches the user has expanded.
    if (doc_.currentLibrary != ItemLibrary(this, GetSelection())) FillLibraryTree();
  }
}

void LibraryTreeView::OnSelChanged(wxTreeEvent& event) {
  // Only a choice of the user's opens a library; the program's own
  // selections while filling do not.
  if (filling_) return;
  const int library = ItemLibrary(this, event.GetItem());
  // Must be cleared before the update goes out: while it is positive, CurrentModelRow treats the
  // list as search results and finds no row.
  doc_.resultCount = 0;
  if (doc_.OpenLibrary(library, 1)) doc_.UpdateAllViews(kHintLibraryOpened, this);
}

ModelListView::ModelListView(wxWindow* parent, SpiceLibDoc& doc)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL), doc_(doc) {
  doc_.AddView(this);
  const struct {
    const char* title;
    int width;
  } columns[] = {{"Part number", 110}, {"Model name", 130},  {"SPICE dev.", 80},
                 {"Symbol", 100},      {"Device type", 100}, {"Description", 300}};
  // The bound must match the columns array, and the column order must match the SetItem indexes in
  // AddRow.
  for (int i = 0; i < 6; ++i) AppendColumn(columns[i].title, wxLIST_FORMAT_LEFT, FromDIP(columns[i].width));
  Bind(wxEVT_LIST_ITEM_SELECTED, &ModelListView::OnItemSelected, this);
  // A double click (or Enter) is a click on the row: its model is shown
  // unless it is shown already.
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &ModelListView::OnItemSelected, this);
}

ModelListView::~ModelListView() { doc_.RemoveView(this); }

void ModelListView::AddRow(long row, const ModelIndexEntry& e, long data) {
  const long at = InsertItem(row, FromText(e.partNumber));
  SetItem(at, 1, FromText(e.modelName));
  SetItem(at, 2, FromText(DeviceColumnText(e)));
  SetItem(at, 3, FromText(e.symbolName));
  SetItem(at, 4, FromText(e.className));
  SetItem(at, 5, FromText(e.description));
  SetItemData(at, data);
}

// Searches rowModels_, because skipped entries make a row differ from the model's position. With
// models 7, 8 and 9 listed and 8 skipped, model 9 is in row 1.
long ModelListView::CurrentModelRow() const {
  if (doc_.resultCount > 0 || doc_.currentLibrary != doc_.currentModelLibrary) return -1;
  for (std::size_t row = 0; row < rowModels_.size(); ++row)
    if (rowModels_[row] == doc_.currentModel) return static_cast<long>(row);
  return -1;
}

void ModelListView::OnDocumentUpdate(int hint) {
  filling_ = true;
  Freeze();
  // The range test relies on the numeric order of the hints; a new hint numbered between these two
  // would refill the list as well.
  if (hint >= kHintLibraryOpened && hint <= kHintModelFound) {
    DeleteAllItems();
    rowModels_.clear();
    for (int model : doc_.ListedModels()) {
      const ModelIndexEntry& e = gModelDatabase.models[static_cast<std::size_t>(model)];
      if (e.partNumber == kNoList) continue;
      // The row data counts only the rows shown, so it stays equal to the index into rowModels_.
      AddRow(static_cast<long>(rowModels_.size()), e, static_cast<long>(rowModels_.size()));
      rowModels_.push_back(model);
    }
    if (hint != kHintLibraryOpened) {
      const long row = CurrentModelRow();
      if (row >= 0) {
        // This raises the selected event, which filling_ keeps from picking the model a second
        // time.
        SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(row);
      }
    }
  } else if (hint == kHintFindAllResults && doc_.resultCount > 0) {
    DeleteAllItems();
    rowModels_.clear();
    // Here the row data is an index into doc_.results, and rowModels_ stays empty.
    for (int i = 0; i < doc_.resultCount; ++i) AddRow(i, doc_.results[static_cast<std::size_t>(i)].entry, i);
  }
  Thaw();
  filling_ = false;
}

void ModelListView::OnItemSelected(wxListEvent& event) {
  if (filling_) return;
  doc_.PickListRow(static_cast<int>(GetItemData(event.GetIndex())), this);
}

ModelTextView::ModelTextView(wxWindow* parent, SpiceLibDoc& doc)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL),
      doc_(doc) {
  doc_.AddView(this);
  SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  // Edits are the user's until another model replaces them; Save and Export
  // take them over.
  Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    doc_.modified = true;
    event.Skip();
  });
}

ModelTextView::~ModelTextView() { doc_.RemoveView(this); }

void ModelTextView::OnDocumentUpdate(int hint) {
  if (hint != kHintModelPicked && hint != kHintModelFound) return;
  wxString text = FromText(doc_.shownText);
  text.Replace("\r\n", "\n");
  // ChangeValue sends no wxEVT_TEXT, unlike SetValue, so loading a model does not count as an
  // edit.
  ChangeValue(text);
  doc_.modified = false;
  ComputeSavePath(doc_);
}

}  // namespace qv::modeldb
