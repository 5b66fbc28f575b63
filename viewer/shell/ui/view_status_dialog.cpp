/*
 * Builds and shows a modal window of run and data statistics. The caller's entry point resolves an
 * owner, gathers the figures once, and hands them to the dialog's constructor, which turns them
 * into fixed text labels. Nothing updates those labels later, so the window shows the state as it
 * was on opening. Labels that hold values have fixed numeric ids, while captions use wxID_ANY.
 */
#include "viewer/shell/ui/view_status_dialog.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "viewer/shell/view_status.h"

namespace qv::viewer {
namespace {

wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

class ViewStatusDialog : public wxDialog {
 public:
  ViewStatusDialog(wxWindow* owner, const ViewStatusInfo& s)
      : wxDialog(owner, wxID_ANY, "Status", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 kViewStatusDialogName) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* run = new wxStaticBoxSizer(wxVERTICAL, this, "Simulation");
    // The texts are children of the static box, not of the dialog; box is pointed at the second
    // group further down.
    wxWindow* box = run->GetStaticBox();
    for (auto [id, text] : {std::pair{130, s.title}, std::pair{131, s.banner}, std::pair{132, s.jobTime}})
      run->Add(new wxStaticText(box, id, Wx(text)), 0, wxALL, 2);
    auto* counts = new wxBoxSizer(wxHORIZONTAL);
    counts->Add(new wxStaticText(box, wxID_ANY, "Errors:"), 0, wxRIGHT, 4);
    counts->Add(new wxStaticText(box, 119, wxString::Format("%d", s.errorLines)), 0, wxRIGHT, 16);
    counts->Add(new wxStaticText(box, wxID_ANY, "Warnings:"), 0, wxRIGHT, 4);
    counts->Add(new wxStaticText(box, 120, wxString::Format("%d", s.warningLines)));
    run->Add(counts, 0, wxALL, 2);
    top->Add(run, 0, wxEXPAND | wxALL, 8);

    auto* data = new wxStaticBoxSizer(wxVERTICAL, this, "Data variables");
    box = data->GetStaticBox();
    auto* grid = new wxFlexGridSizer(kStatusColumns + 1, 4, 14);
    // An empty cell fills the corner above the row names, so "DC" lands over the first value
    // column. The headings must number kStatusColumns, or every later cell shifts.
    grid->Add(new wxStaticText(box, wxID_ANY, ""));
    for (const char* head : {"DC", "TRAN", "AC", "NOISE", "DISTO", "OTHER"})
      grid->Add(new wxStaticText(box, wxID_ANY, head), 0, wxALIGN_RIGHT);
    // Ids run down each column first, hence the step of 3: .PRINT in the third column (c = 2) gets
    // 101 + 6 = 107. With six columns the three rows fill 101 to 118; a seventh would run into
    // 119, the error count.
    auto row = [&](const char* name, const int* values, int firstId) {
      grid->Add(new wxStaticText(box, wxID_ANY, name));
      for (int c = 0; c < kStatusColumns; ++c)
        grid->Add(new wxStaticText(box, firstId + 3 * c, wxString::Format("%d", values[c])), 0, wxALIGN_RIGHT);
    };
    row(".PRINT", s.printVectors, 101);
    row(".SAVE", s.saveVectors, 102);
    row("Total", s.totalVectors, 103);
    grid->Add(new wxStaticText(box, wxID_ANY, "No. points"));
    // Six columns take 121 to 126, just below the 127 used for the total.
    for (int c = 0; c < kStatusColumns; ++c)
      grid->Add(new wxStaticText(box, 121 + c, wxString::Format("%lu", s.points[c])), 0, wxALIGN_RIGHT);
    data->Add(grid, 0, wxALL, 4);
    top->Add(data, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* totals = new wxFlexGridSizer(2, 4, 10);
    totals->Add(new wxStaticText(this, wxID_ANY, "Total data variables:"));
    totals->Add(new wxStaticText(this, 127, wxString::Format("%d", s.dataVariables)));
    totals->Add(new wxStaticText(this, wxID_ANY, "Plot traces:"));
    totals->Add(new wxStaticText(this, 129, wxString::Format("%d", s.traces)));
    totals->Add(new wxStaticText(this, wxID_ANY, "Largest trace points:"));
    totals->Add(new wxStaticText(this, 128, wxString::Format("%d", s.longestTrace)));
    top->Add(totals, 0, wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    // Fitting comes first, because centring needs the final size.
    SetSizerAndFit(top);
    CentreOnParent();
  }
};

}  // namespace

void ShowViewStatusDialog(wxWindow* owner) {
  // Without an application or top window the owner stays null.
  if (!owner && wxTheApp) owner = wxTheApp->GetTopWindow();
  ViewStatusDialog dialog(owner, FillViewStatusDialog());
  dialog.ShowModal();
}

}  // namespace qv::viewer
