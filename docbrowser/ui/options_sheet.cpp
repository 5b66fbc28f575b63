/*
 * Builds a modal property sheet from an options model and writes the user's choices back when it
 * closes with OK. The page builders create the controls with the model's values and leave pointers
 * to them in small structs. Once the dialog ends, those pointers are read into the model, so this
 * must happen while the sheet still exists. On any result but OK the model stays untouched.
 */
#include "docbrowser/ui/options_sheet.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace qv::docbrowser {
namespace {

// Ids of the pages' controls, as the pages have always numbered them.
constexpr int kIdUnitsFirst = 1024;  // inches, centimetres, points, picas: 1024 to 1027
// Some ids repeat between the two kinds of page (1027 and 1029, for instance), so a control is
// reached through its stored pointer, not looked up by id in the whole sheet.
constexpr int kIdWordSel = 1029;
// These ids run downwards while the wrap value runs upwards: 0 is 1027, 1 is 1026, 2 is 1025. The
// value therefore comes from the array index, not from id arithmetic.
constexpr int kIdNoWrap = 1027, kIdWrapWindow = 1026, kIdWrapRuler = 1025;
constexpr int kIdToolBar = 1028, kIdFormatBar = 1029, kIdRuler = 1030, kIdStatusBar = 1031;

// The pointers don't own anything: the wx parents delete the controls along with the sheet.
struct UnitsPage {
  wxRadioButton* units[4];
  wxCheckBox* wordSel;
};

struct TypePage {
  wxRadioButton* wrap[3];  // none, window, ruler
  wxCheckBox* toolbar;
  wxCheckBox* formatBar;
  wxCheckBox* ruler;
  wxCheckBox* statusBar;
};

wxPanel* MakeUnitsPage(wxWindow* book, const OptionsSheetModel& m, UnitsPage& page) {
  auto* panel = new wxPanel(book);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, "Measurement units");
  const char* names[4] = {"&Inches", "&Centimeters", "&Points", "P&icas"};
  for (int i = 0; i < 4; ++i) {
    // Only the first button carries wxRB_GROUP; the later ones join its group, so choosing one
    // clears the others.
    page.units[i] = new wxRadioButton(box->GetStaticBox(), kIdUnitsFirst + i, names[i], wxDefaultPosition,
                                      wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    page.units[i]->SetValue(m.units == i);
    box->Add(page.units[i], 0, wxALL, 4);
  }
  page.wordSel = new wxCheckBox(panel, kIdWordSel, "Automatic &word selection");
  page.wordSel->SetValue(m.wordSel);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(box, 0, wxALL | wxEXPAND, 8);
  sizer->Add(page.wordSel, 0, wxALL, 8);
  panel->SetSizer(sizer);
  return panel;
}

wxPanel* MakeTypePage(wxWindow* book, const DocTypePageValues& v, TypePage& page) {
  auto* panel = new wxPanel(book);
  auto* wrapBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Word wrap");
  const int ids[3] = {kIdNoWrap, kIdWrapWindow, kIdWrapRuler};
  const char* names[3] = {"&No wrap", "&Wrap to window", "Wr&ap to ruler"};
  for (int i = 0; i < 3; ++i) {
    page.wrap[i] = new wxRadioButton(wrapBox->GetStaticBox(), ids[i], names[i], wxDefaultPosition, wxDefaultSize,
                                     i == 0 ? wxRB_GROUP : 0);
    // The index is the stored wrap value, so the order of ids and names must match it.
    page.wrap[i]->SetValue(v.wrap == i);
    wrapBox->Add(page.wrap[i], 0, wxALL, 4);
  }
  auto* barBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Toolbars");
  auto check = [&](int id, const char* name, bool value) {
    auto* c = new wxCheckBox(barBox->GetStaticBox(), id, name);
    c->SetValue(value);
    barBox->Add(c, 0, wxALL, 4);
    return c;
  };
  page.toolbar = check(kIdToolBar, "&Toolbar", v.toolbar);
  page.formatBar = check(kIdFormatBar, "&Format bar", v.formatBar);
  page.ruler = check(kIdRuler, "&Ruler", v.ruler);
  page.statusBar = check(kIdStatusBar, "&Status bar", v.statusBar);
  // A hidden box still holds its value, so reading it back after OK returns what the model had.
  page.statusBar->Show(v.statusBarShown);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(wrapBox, 1, wxALL | wxEXPAND, 8);
  sizer->Add(barBox, 1, wxALL | wxEXPAND, 8);
  panel->SetSizer(sizer);
  return panel;
}

}  // namespace

bool RunOptionsSheet(wxWindow* parent, OptionsSheetModel& model, int startPage) {
  wxPropertySheetDialog sheet(parent, wxID_ANY, "Options");
  sheet.CreateButtons(wxOK | wxCANCEL);
  wxBookCtrlBase* book = sheet.GetBookCtrl();
  UnitsPage units{};
  TypePage pages[kPageCount]{};
  book->AddPage(MakeUnitsPage(book, model, units), "Options");
  for (int p = kPageText; p < kPageCount; ++p) {
    book->AddPage(MakeTypePage(book, model.pages[p], pages[p]), wxString::FromUTF8(model.pages[p].title));
  }
  // A start page outside the range falls back to the first tab, the units page.
  book->SetSelection(startPage >= 0 && startPage < kPageCount ? startPage : 0);
  sheet.LayoutDialog();
  // Wide enough for every page's tab to show at once.
  wxSize size = sheet.GetSize();
  // Follows LayoutDialog, which sets the fitted size: a width of 480 becomes 600, while 720 stays.
  sheet.SetSize(std::max(size.x, 600), size.y);
  sheet.CentreOnParent();
  if (sheet.ShowModal() != wxID_OK) return false;
  for (int i = 0; i < 4; ++i) {
    // With no button on, the model keeps its previous unit.
    if (units.units[i]->GetValue()) model.units = i;
  }
  model.wordSel = units.wordSel->GetValue();
  for (int p = kPageText; p < kPageCount; ++p) {
    DocTypePageValues& v = model.pages[p];
    for (int i = 0; i < 3; ++i) {
      if (pages[p].wrap[i]->GetValue()) v.wrap = i;
    }
    v.toolbar = pages[p].toolbar->GetValue();
    v.formatBar = pages[p].formatBar->GetValue();
    v.ruler = pages[p].ruler->GetValue();
    v.statusBar = pages[p].statusBar->GetValue();
  }
  return true;
}

}  // namespace qv::docbrowser
