/*
 * Searches the schematic for parts, values, labels, texts, subcircuits or node numbers and shows
 * the result. FindCommand passes a copy of the options to the dialog, ApplyFindOptions stores the
 * answer, and RunFind searches, moves to the hit's page, reports, selects and scrolls. The options
 * live in Session() and also hold the place of the last hit (resume and lastPage), so calling
 * RunFind again continues from there until startNew is set. The selection has to be cleared before
 * a search, because the list scan highlights matches as it goes.
 */
#include "schematic/shell/find.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "schematic/drawing/sheet_frame.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/simulation/node_number_placement.h"
#include "schematic/simulation/node_table.h"

namespace {

// Locations are told in sheet grid cells of this many schematic units.
constexpr double kGridCell = 160.0;
constexpr std::size_t kMaxFindText = 127;

// Stays null until SetFindDialog installs a dialog; FindCommand then reports a failed dialog
// instead of calling it.
FindDialog gFindDialog = nullptr;

// A reference into the session, so what a search writes to resume and lastPage is kept for the
// next one.
FindOptions& Options() { return Session().gFindOptions; }

// Null gives an empty string. Text beyond 1023 characters is cut and takes no part in a
// comparison. The cast to unsigned char is required because toupper is undefined for negative
// values other than EOF.
std::string Upper(const char* text) {
  std::string out(text ? text : "");
  if (out.size() > 1023) out.resize(1023);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The lists of one page: the live ones for the current page, the page
// table's for the others.
struct PageLists {
  PartRecord* parts;
  int partCount;
  NodeLabelRecord* labels;
  int labelCount;
  TextRecord* texts;
  int textCount;
  SubcktRecord* circuits;
  int circuitCount;
};

// The heads and counts are copied, so a result describes the page only until its lists change or
// another page becomes current.
PageLists ListsOf(int page) {
  if (page == Doc().gCurrentPage)
    return {Doc().gPartListHead, Doc().gPartCount, Doc().gLabelListHead,  Doc().gLabelCount,
            Doc().gTextListHead, Doc().gTextCount, Doc().gSubcktListHead, Doc().gSubcktCount};
  const PageEntry& e = Doc().gPageTable[page];
  return {e.partHead, e.partCount, e.labelHead, e.labelCount, e.textHead, e.textCount, e.circuitHead, e.circuitCount};
}

// With a single page the option has no effect, even when it is set.
bool SearchAllPages() { return Doc().gPageCount > 1 && Options().searchAllSheets; }

// Turns schematic units into grid cells: x 400 and y 240 give 2.50 and 1.50. With border style 1
// the column is written as a sheet column, and the node style adds the row counted from 1, here
// floor(1.50) + 1 = 2.
std::string Location(int x, int y, bool nodeStyle) {
  const double cx = x / kGridCell;
  const double cy = y / kGridCell;
  char text[96];
  if (Doc().gBorderStyle == 1) {
    char column[16];
    FormatGridColumn(cx, column);
    if (nodeStyle)
      std::snprintf(text, sizeof text, "[%s,%d (%5.2f,%5.2f)]", column, static_cast<int>(std::floor(cy)) + 1, cx, cy);
    else
      std::snprintf(text, sizeof text, "[%s(%5.2f),%5.2f]", column, cx, cy);
  } else {
    std::snprintf(text, sizeof text, "[%5.2f,%5.2f]", cx, cy);
  }
  return text;
}

void Highlight(std::int32_t* selected, std::int32_t* colour) {
  *selected = 1;
  *colour = View().gDrawColours.highlight;
}

// The hit: where it is and on which page.
struct Hit {
  // A page of -1 means nothing was found; callers test this or a null object.
  int page = -1;
  int x = 0;
  int y = 0;
  void* object = nullptr;
};

// Walks one list from its head: the first match at or after the resume
// position (every entry when starting new) is returned; every match counts,
// and with "Select all instances" each is selected and the walk goes on.
template <typename Record, typename Field>
Record* ScanList(Record* head, int count, int resume, const SubcktRecord* circuit, Field field) {
  // resume is a position in the list counted from 0. A first match at index 3 stores 4, so the
  // next search skips entries 0 to 3.
  const FindOptions& o = Options();
  Record* first = nullptr;
  Record* r = head;
  for (int i = 0; r && i < count; ++i, r = r->next) {
    if (!o.startNew && i < resume) continue;
    // Without the subcircuit option only records owned by the given circuit are looked at.
    if (!o.searchSubcircuits && r->owner != circuit) continue;
    if (!field(r)) continue;
    // When not selecting all, the loop stops right after this, so the count is then at most 1 for
    // the list.
    ++Session().gFindCount;
    if (!first) {
      first = r;
      Options().resume = i + 1;
    }
    if (!o.selectAll) break;
    Highlight(&r->selected, &r->colour);
  }
  return first;
}

// Parts without a symbol and those whose symbol is of kind 1 are passed over, whichever field is
// searched.
bool PartMatches(const PartRecord* p) {
  if (!p->symbol || p->symbol->kind == 1) return false;
  const char* field = Options().kind == kFindValue ? p->value : p->reference;
  return MatchFindText(field, Options().text, Options().exact);
}

bool LabelMatches(const NodeLabelRecord* l) { return MatchFindText(l->name, Options().text, Options().exact); }

// A boxed text is matched against its box lines when it has them, otherwise against the plain
// text.
bool TextMatches(const TextRecord* t) {
  const char* field = t->boxFlag && t->boxLines ? t->boxLines : t->text;
  return MatchFindText(field, Options().text, Options().exact);
}

// The scan of one page for the part, value, label and text kinds.
Hit ScanPage(int page, int resume, const SubcktRecord* circuit) {
  // Dispatches on the kind of search; anything that is not a part, value or label is treated as a
  // text search. The page is filled in beforehand and taken back at the end if no object matched.
  const PageLists l = ListsOf(page);
  Hit hit;
  hit.page = page;
  switch (Options().kind) {
    case kFindPart:
    case kFindValue:
      if (PartRecord* p = ScanList(l.parts, l.partCount, resume, circuit, PartMatches)) {
        hit.object = p;
        hit.x = p->x;
        hit.y = p->y;
      }
      break;
    case kFindLabel:
      if (NodeLabelRecord* n = ScanList(l.labels, l.labelCount, resume, circuit, LabelMatches)) {
        hit.object = n;
        hit.x = n->x;
        hit.y = n->y;
      }
      break;
    default:
      if (TextRecord* t = ScanList(l.texts, l.textCount, resume, circuit, TextMatches)) {
        hit.object = t;
        hit.x = t->x;
        hit.y = t->y;
      }
      break;
  }
  if (!hit.object) hit.page = -1;
  return hit;
}

Hit FindObject() {
  FindOptions& o = Options();
  Session().gFindCount = 0;
  Hit first;
  if (SearchAllPages()) {
    // Continues on the page of the last hit, or begins at page 0 for a new search or when there
    // was no hit yet.
    const int from = o.startNew || o.lastPage < 0 ? 0 : o.lastPage;
    const int resumePage = o.lastPage;
    const int resume = o.resume;
    for (int page = from; page < Doc().gPageCount; ++page) {
      // Unused entries of the page table are skipped; the current page is searched without asking
      // its entry.
      if (page != Doc().gCurrentPage && !Doc().gPageTable[page].used) continue;
      const PageLists l = ListsOf(page);
      // The stored position belongs to one page only. After a hit at index 4 of page 1, page 1
      // resumes at 5 while page 2 is scanned from its start.
      const int pageResume = page == resumePage ? resume : -1;
      const int savedResume = o.resume;
      Hit hit = ScanPage(page, pageResume, l.circuits);
      // ScanList has just stored a position from this page. Without putting the old one back, the
      // next search would apply it to lastPage, which still names the page of the first hit.
      if (first.object) o.resume = savedResume;  // later pages only count
      if (hit.object && !first.object) {
        first = hit;
        o.lastPage = page;
      }
      // Further pages are worth scanning only to select and count every match.
      if (first.object && !o.selectAll) break;
    }
  } else {
    // Here the filter is the circuit now current, whereas the search over all pages uses each
    // page's first circuit.
    first = ScanPage(Doc().gCurrentPage, o.resume, Doc().gCurrentCircuit);
    o.lastPage = Doc().gCurrentPage;
  }
  return first;
}

// A miss is always told, but a hit only when coordinates were asked for. With several matches the
// place given is that of the first one.
void ReportObject(const Hit& hit) {
  const FindOptions& o = Options();
  const char* valueWord = o.kind == kFindValue ? " value" : "";
  if (!hit.object) {
    if (o.kind == kFindPart || o.kind == kFindValue)
      InfoBox("Part matching%s %s not found", valueWord, o.text.c_str());
    else if (o.kind == kFindLabel)
      InfoBox("Label matching %s not found", o.text.c_str());
    else
      InfoBox("Text object matching '%s' not found", o.text.c_str());
    return;
  }
  if (o.showCoordinates) {
    const std::string at = Location(hit.x, hit.y, false);
    if (o.kind == kFindPart || o.kind == kFindValue) {
      const auto* p = static_cast<const PartRecord*>(hit.object);
      InfoBox("Part%s %s found at %s", valueWord, o.kind == kFindValue ? p->value : p->reference, at.c_str());
    } else if (o.kind == kFindLabel) {
      InfoBox("Label %s found at %s", static_cast<const NodeLabelRecord*>(hit.object)->name, at.c_str());
    } else {
      InfoBox("Text '%s' found at %s", static_cast<const TextRecord*>(hit.object)->text, at.c_str());
    }
  }
}

void SelectObject(const Hit& hit) {
  const FindOptions& o = Options();
  if (!o.findAndSelect && !o.selectAll) return;
  const int count = Session().gFindCount;
  // ScanList has already highlighted every match, so only the mode and the count remain to be set.
  // No single selected pointer is set for a group.
  if (o.selectAll && count > 1) {
    View().gSelectMode = 1;
    View().gSelectedCount = count;
    if (o.kind == kFindPart || o.kind == kFindValue)
      InfoBox("%d parts found matching%s %s", count, o.kind == kFindValue ? " value" : "", o.text.c_str());
    else if (o.kind == kFindLabel)
      InfoBox("%d labels found matching %s", count, o.text.c_str());
    else
      InfoBox("%d text objects found matching '%s'", count, o.text.c_str());
    return;
  }
  // One match becomes the single selection. Besides the highlight, the typed pointer must be set,
  // since commands such as RotateSelectedPart reach the object through it.
  View().gSelectMode = 0;
  View().gSelectedCount = 1;
  if (o.kind == kFindPart || o.kind == kFindValue) {
    auto* p = static_cast<PartRecord*>(hit.object);
    Highlight(&p->selected, &p->colour);
    Doc().gSelectedPart = p;
  } else if (o.kind == kFindLabel) {
    auto* l = static_cast<NodeLabelRecord*>(hit.object);
    Highlight(&l->selected, &l->colour);
    Doc().gSelectedLabel = l;
  } else {
    auto* t = static_cast<TextRecord*>(hit.object);
    Highlight(&t->selected, &t->colour);
    Doc().gSelectedText = t;
  }
}

// Stops at the first match and stores its position, so each further search finds the next one.
// Pages and list positions resume as in the object search.
Hit FindSubcircuit() {
  FindOptions& o = Options();
  Session().gFindCount = 0;
  // Without the all-pages option first and last are both the current page, so the loop runs once.
  const int first = SearchAllPages() ? (o.startNew || o.lastPage < 0 ? 0 : o.lastPage) : Doc().gCurrentPage;
  const int last = SearchAllPages() ? Doc().gPageCount - 1 : Doc().gCurrentPage;
  for (int page = first; page <= last; ++page) {
    if (page != Doc().gCurrentPage && !Doc().gPageTable[page].used) continue;
    const PageLists l = ListsOf(page);
    // A position stored for another page is ignored, and this page is then searched from its
    // start.
    const int resume = page == o.lastPage ? o.resume : -1;
    SubcktRecord* c = l.circuits;
    for (int i = 0; c && i < l.circuitCount; ++i, c = c->next) {
      if (i == 0) continue;  // the page's top-level circuit
      if (!o.startNew && i < resume) continue;
      if (!MatchFindText(c->name, o.text, o.exact)) continue;
      ++Session().gFindCount;
      o.resume = i + 1;
      o.lastPage = page;
      Hit hit;
      hit.page = page;
      hit.object = c;
      // A subcircuit is located by the middle of its area: edges at 160 and 480 give 320, which is
      // 2.00 in grid cells.
      hit.x = (c->areaX1 + c->areaX2) / 2;
      hit.y = (c->areaY1 + c->areaY2) / 2;
      return hit;
    }
  }
  return Hit{};
}

// One page's node names: the names marked for display first, then the
// named nodes, over the circuits in list order.
bool FindNodeNumberOnPage(Hit* hit) {
  FindOptions& o = Options();
  // The numbers must be placed before the search, as the hit's place is read from labelX and
  // labelY. A result of 0 or less ends the search on this page, and 2 discards the stored
  // position.
  const int placed = PlaceNodeNumbers();
  if (placed <= 0) return false;
  if (placed == 2) o.resume = -1;
  // The loop makes each circuit current in turn, because SelectNodeTable is called to bring up
  // that circuit's nodes. The circuit that was current is put back at the end, found or not.
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  bool found = false;
  for (int pass = 0; pass < 2 && !found; ++pass) {
    int running = 0;
    SubcktRecord* c = Doc().gSubcktListHead;
    for (int ci = 0; c && ci < Doc().gSubcktCount && !found; ++ci, c = c->next) {
      // Without the subcircuit option only the first circuit in the list is searched.
      if (ci > 0 && !o.searchSubcircuits) break;
      Doc().gCurrentCircuit = c;
      SelectNodeTable();
      for (int n = 0; Doc().gNodeTable && n < Doc().gNodeCount; ++n, ++running) {
        const NodeRecord& node = Doc().gNodeTable[n];
        // The first pass takes only names in state -1, the second only those in state 0; other
        // states are never matched.
        if (node.nameState != (pass == 0 ? -1 : 0)) continue;
        if (!o.startNew && n < o.resume) continue;
        // Node numbers are compared whole whatever the exact option says, so 12 does not find 112.
        if (!MatchFindText(node.name, o.text, true)) continue;
        o.resume = running + 1;
        hit->x = node.labelX;
        hit->y = node.labelY;
        found = true;
        break;
      }
    }
  }
  Doc().gCurrentCircuit = remembered;
  SelectNodeTable();
  return found;
}

Hit FindNodeNumber() {
  FindOptions& o = Options();
  // Turned on even if nothing is found, so the numbers are visible once the search has run.
  View().gNodeNumbersShown = 1;
  Session().gFindCount = 0;
  Hit hit;
  if (!SearchAllPages()) {
    if (FindNodeNumberOnPage(&hit)) {
      hit.page = Doc().gCurrentPage;
      o.lastPage = hit.page;
    }
  } else {
    const int start = Doc().gCurrentPage;
    // Node tables are searched through the live page, so this search really switches pages. The
    // starting page is saved first, and each page is saved again before it is left.
    SavePageState(start);
    const int from = o.startNew || o.lastPage < 0 ? 0 : o.lastPage;
    const int resumePage = o.lastPage;
    for (int page = from; page < Doc().gPageCount && hit.page < 0; ++page) {
      if (page != Doc().gCurrentPage) {
        if (!Doc().gPageTable[page].used) continue;
        SavePageState(Doc().gCurrentPage);
        GoToPage(page);
      }
      // The stored position counts for the page of the last hit only; any other page starts from
      // the beginning.
      if (page != resumePage) o.resume = -1;
      if (FindNodeNumberOnPage(&hit)) {
        hit.page = page;
        o.lastPage = page;
      }
    }
    // The search leaves the pages as it found them; RunFind shows the hit's.
    if (Doc().gCurrentPage != start) {
      SavePageState(Doc().gCurrentPage);
      GoToPage(start);
    }
  }
  // This search ends at its first hit, so the count is 1 or 0.
  if (hit.page >= 0) Session().gFindCount = 1;
  // Whichever circuit was current before, the page's first circuit is current afterwards, with its
  // node table selected.
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  SelectNodeTable();
  return hit;
}

}  // namespace

// Ignores case. The text r1 finds R10 as a substring but not when exact is set. A null field
// counts as empty, and an empty text would match any field as a substring, which is why RunFind
// refuses it.
bool MatchFindText(const char* field, const std::string& text, bool exact) {
  const std::string f = Upper(field);
  const std::string t = Upper(text.c_str());
  return exact ? f == t : f.find(t) != std::string::npos;
}

// Works out which dialog controls are usable from its arguments alone, so a dialog can call it
// again after each change of kind or of the all-sheets box.
FindControlStates FindEnabling(const FindDialogContext& context, int kind, bool searchAllSheets) {
  FindControlStates s;
  s.nodeNumber = context.nodeNumbersShown;
  // A node number search gives one place and selects no object, so both selecting options are
  // switched off and the coordinates are forced on.
  if (kind == kFindNodeNumber) {
    s.showCoordinatesForced = true;
    s.findAndSelect = false;
    s.selectAll = false;
  }
  if (kind == kFindSubcircuit) s.selectAll = false;
  s.searchAllSheets = context.severalPages;
  // Subcircuits on other pages count only while all sheets are to be searched.
  const bool subcircuits = context.subcircuitsHere || (searchAllSheets && context.subcircuitsElsewhere);
  s.searchSubcircuits = kind != kFindSubcircuit && subcircuits;
  return s;
}

// Only node numbers are restricted, and to digits alone: 12 passes, while -1 and 1a do not. An
// empty text passes here and is turned away by RunFind.
bool ValidFindText(int kind, const std::string& text) {
  if (kind != kFindNodeNumber) return true;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

void SetFindDialog(FindDialog dialog) { gFindDialog = dialog; }

// A page's first circuit is its top level, so a page has subcircuits only when it counts more than
// one circuit.
FindDialogContext CurrentFindContext() {
  FindDialogContext c;
  c.nodeNumbersShown = View().gNodeNumbersShown != 0;
  c.severalPages = Doc().gPageCount > 1;
  c.subcircuitsHere = Doc().gSubcktCount > 1;
  for (int p = 0; p < Doc().gPageCount; ++p)
    if (p != Doc().gCurrentPage && Doc().gPageTable[p].used && Doc().gPageTable[p].circuitCount > 1)
      c.subcircuitsElsewhere = true;
  return c;
}

void ApplyFindOptions(const FindOptions& chosen) {
  FindOptions& o = Options();
  // A change to any of these makes the old position meaningless. The options for showing
  // coordinates and for selecting a hit are not among them, so changing those lets the search
  // continue.
  const bool changed = chosen.text != o.text || chosen.kind != o.kind || chosen.selectAll != o.selectAll ||
                       chosen.searchSubcircuits != o.searchSubcircuits || chosen.searchAllSheets != o.searchAllSheets ||
                       chosen.exact != o.exact;
  // The position is kept from the stored options, not from the dialog's copy, as the assignment
  // below overwrites the whole structure.
  const int resume = o.resume;
  const int lastPage = o.lastPage;
  o = chosen;
  if (o.text.size() > kMaxFindText) o.text.resize(kMaxFindText);
  o.resume = resume;
  o.lastPage = lastPage;
  if (changed || chosen.startNew) {
    o.startNew = 1;
    o.resume = -1;
    o.lastPage = -1;
  }
}

int FindCommand(void* owner) {
  if (!gFindDialog) {
    ShowDialogFailedBox();
    return 0;
  }
  // The dialog edits a copy, so a cancelled or failed dialog leaves the stored options as they
  // were.
  FindOptions chosen = Options();
  // Proposes a new search only when there is no earlier text to continue with.
  chosen.startNew = chosen.text.empty() ? 1 : 0;
  const int result = gFindDialog(owner, CurrentFindContext(), &chosen);
  if (result < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  // Zero ends the command without a search; a positive result is handed back to the caller after
  // the search has run.
  if (result == 0) return 0;
  ApplyFindOptions(chosen);
  RunFind();
  return result;
}

int RunFind() {
  FindOptions& o = Options();
  if (o.text.empty()) {
    InfoBox("Nothing to find");
    return 0;
  }
  // Must come before the search: ScanList highlights matches while it scans, and clearing later
  // would remove them again.
  ClearSelection();
  Hit hit;
  if (o.kind == kFindSubcircuit) {
    hit = FindSubcircuit();
  } else if (o.kind == kFindNodeNumber) {
    hit = FindNodeNumber();
  } else {
    hit = FindObject();
  }
  // The next Find Next goes on after this hit.
  const int count = hit.page >= 0 ? Session().gFindCount : 0;
  // The switch comes before anything is selected, because the selected pointers and the current
  // circuit belong to the page on display. The page being left is saved first.
  if (hit.page >= 0 && hit.page != Doc().gCurrentPage) {
    SavePageState(Doc().gCurrentPage);
    GoToPage(hit.page);
  }
  if (o.kind == kFindSubcircuit) {
    if (hit.page < 0) {
      InfoBox("Subcircuit matching %s not found", o.text.c_str());
    } else {
      auto* c = static_cast<SubcktRecord*>(hit.object);
      if (o.showCoordinates) InfoBox("Subcircuit %s found at %s", c->name, Location(hit.x, hit.y, false).c_str());
      // Selecting a subcircuit means making it the current circuit, and the node table has to
      // follow it.
      if (o.findAndSelect) {
        View().gSelectMode = 2;
        Doc().gCurrentCircuit = c;
        SelectNodeTable();
      }
    }
  } else if (o.kind == kFindNodeNumber) {
    if (hit.page < 0)
      InfoBox("Node number %s not found", o.text.c_str());
    else
      InfoBox("Node number %s found at %s", o.text.c_str(), Location(hit.x, hit.y, true).c_str());
    View().gNodeNumbersShown = 1;
  } else {
    ReportObject(hit);
    if (hit.object) SelectObject(hit);
  }
  // The next run continues after this hit. Cleared after a miss too, where the stored position
  // remains as the search left it.
  o.startNew = 0;
  if (hit.page >= 0) {
    // Only a hit moves the view; after a miss it stays where it was.
    View().gScrollTarget = {hit.x, hit.y};
    View().gCursorPending = 1;
  }
  // The mode field follows what the search selected.
  UpdateStatusBar();
  InvalidateSheet();
  return count;
}

// The place of the last hit is part of the options, so it is reset along with the text and the
// choices.
void ResetFindOptions() {
  Session().gFindOptions = FindOptions{};
  Session().gFindCount = 0;
}
