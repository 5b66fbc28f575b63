#include "viewer/shell/ui/viewer_menu_bar.h"

#include <wx/menu.h>

#include <vector>

#include "viewer/shell/viewer_commands.h"

namespace qv::viewer {
namespace {

// One entry of a menu: an item, a separator, or a submenu.
struct MenuEntry {
  int id = 0;  // 0 with no text: separator; 0 with a text: submenu
  const char* text = nullptr;
  enum Kind { Normal, Check, Radio } kind = Normal;
  std::vector<MenuEntry> sub;
};

MenuEntry Item(int id, const char* text) { return {id, text, MenuEntry::Normal, {}}; }
MenuEntry CheckItem(int id, const char* text) { return {id, text, MenuEntry::Check, {}}; }
MenuEntry Separator() { return {0, nullptr, MenuEntry::Normal, {}}; }
MenuEntry Sub(const char* text, std::vector<MenuEntry> sub) { return {0, text, MenuEntry::Normal, std::move(sub)}; }

std::vector<MenuEntry> PictureItems() {
  return {Item(kCmdJpeg, "&JPEG File (.jpg)"),        Item(kCmdPng, "&PNG File (.png)"),
          Item(kCmdBmp, "&Bitmap File (.bmp)"),       Item(kCmdGif, "&GIF File (.gif)"),
          Item(kCmdTiff, "&TIFF File (.tiff)"),       Item(kCmdPdf, "&PDF File (.pdf)"),
          Item(kCmdWmf, "&Windows Metafile (.wmf)"), Item(kCmdEmf, "&Enhanced Metafile (.emf)")};
}

// The menus of the window, in bar order.
std::vector<std::pair<const char*, std::vector<MenuEntry>>> MenuTable() {
  return {
      {"&File",
       {Item(kCmdOpen, "&Open\tCtrl+O"),
        Sub("&Runs", {Item(kCmdAllRuns, "&All Runs"), Item(kCmdNextRun, "&Next Run"),
                      Item(kCmdPreviousRun, "&Previous Run"), Item(kCmdFirstRun, "&First Run"),
                      Item(kCmdLastRun, "&Last Run")}),
        Sub("Save &As",
            {Sub("&Picture File", PictureItems()),
             Sub("&Text Data File", {Item(kCmdTextWithHeaders, "&With Info Headers"),
                                     Item(kCmdDataOnly, "&Data Only"), Item(kCmdSpiceInc, "&SPICE .INC Format")}),
             Item(kCmdCsv, "&CSV Text File"), Item(kCmdWave, "&Audio Wave File (.wav)")}),
        Separator(), Item(kCmdPageSetup, "Page Set&up/Print Options..."), Item(kCmdPrint, "&Print\tCtrl+P"),
        Item(kCmdPrinterSetup, "P&rinter Setup..."), Separator(), Item(kCmdSaveAndExit, "Save and E&xit\tAlt+X"),
        Item(kCmdQuit, "&Quit\tCtrl+W"), Separator()}},
      {"&Plot",
       {Item(kCmdAutoPlot, "&Auto plot\tF2"), Item(kCmdProbe, "&Probe...\tF3"),
        Item(kCmdAddDeletePlots, "&Add/Delete Plots...\tF4"), Item(kCmdRedraw, "&Redraw\tF5"), Separator(),
        Sub("&Histogram", {Item(kCmdNewHistogram, "&New Plot..."), CheckItem(kCmdGaussian, "Fit &Gaussian"),
                           CheckItem(kCmdYield, "&Yield..."), Item(kCmdHistogramOptions, "&Options...")}),
        Item(kCmdSmith, "&Smith Chart..."), Item(kCmdPolar, "&Polar Chart...")}},
      {"&Traces",
       {Item(kCmdAddTraces, "&Add...\tIns"), Item(kCmdMoveDeleteTraces, "&Move/Delete...\tDel"),
        Item(kCmdTraceOptions, "&Options...\tCtrl+T"), CheckItem(kCmdTraceLabel, "&Label"), Separator(),
        Sub("&History", {Item(kCmdAddHistory, "&Add history traces...\tCtrl+H"), Item(kCmdSaveHistory, "&Save..."),
                         Item(kCmdHistoryOptions, "&Options...")})}},
      {"&Axis",
       {Item(kCmdAxisLimits, "&Limits..."), Item(kCmdAxisOptions, "&Options..."),
        Item(kCmdXVariable, "&X Variable...")}},
      {"F&ormat",
       {Item(kCmdFormatOptions, "&Options...\tAlt+O"), CheckItem(kCmdMonteCarlo, "&Monte Carlo Format"), Separator(),
        Item(kCmdRecallFormat, "&Recall...\tCtrl+R"), Item(kCmdSaveFormat, "&Save/Delete...\tCtrl+S"),
        CheckItem(kCmdAutoRecall, "&Auto Recall Last")}},
      {"&View",
       {Item(kCmdZoomArea, "&Zoom Area"), Item(kCmdZoomAll, "Zoom &All"),
        Sub("&Scroll", {Item(211, "&Left"), Item(212, "&Right"), Item(213, "&Start X Data"), Item(214, "&End X Data"),
                        Item(215, "&Up"), Item(216, "&Down"), Item(217, "&Previous Plot"), Item(218, "&Next Plot")}),
        Item(kCmdRedraw, "&Refresh"), Separator(), Item(kCmdChooseFont, "Choose &Font"),
        CheckItem(kCmdDefaultFont, "&Default Font"), CheckItem(kCmdTransparentLabels, "Transparent &Labeling"),
        Sub("Dis&play", {CheckItem(kCmdBlackBackground, "&Black background (default)"),
                         CheckItem(kCmdWhiteBackground, "&White background"), CheckItem(kCmdMonochrome, "&Monochrome"),
                         CheckItem(kCmdFileColour, "&Graph file color format"),
                         CheckItem(kCmdFileMono, "&Graph file mono format")}),
        Sub("Re&ndering", {CheckItem(kCmdRenderDirect, "&Direct"), CheckItem(kCmdRenderBitmap, "&Bitmap mapping")}),
        Separator(), Item(kCmdStatus, "&Status")}},
      {"&Labels",
       {Item(kCmdTitles, "&Titles and Captions\tCtrl+L"), CheckItem(kCmdAddLabel, "&Add User Label\tCtrl+Ins"),
        CheckItem(kCmdDeleteLabel, "&Delete User Label\tCtrl+Del"), CheckItem(kCmdEditLabel, "&Edit User Label"),
        CheckItem(kCmdMoveLabel, "&Move User Label")}},
      {"T&ransform",
       {Item(kCmdUndoTransform, "&Undo Transform\tAlt+U"), CheckItem(kCmdFft, "&FFT"),
        CheckItem(kCmdEye, "&Eye Display...")}},
      {"&Cursor",
       {Item(kCmdNextCursor, "Select/show Next &Cursor"), CheckItem(kCmdCursor1, "Cursor &1 Show/select\tAlt+1"),
        CheckItem(kCmdCursor2, "Cursor &2 Show/select\tAlt+2"), Item(kCmdClearCursors, "&Clear"),
        Item(kCmdCursorShape, "&Shape..."), Item(kCmdCursorPosition, "&Position..."), Separator(),
        CheckItem(kCmdDeltaX, "&X2 - X1 Delta\tF6"), CheckItem(kCmdDeltaY, "&Y2 - Y1 Delta\tF7"),
        CheckItem(kCmdRatioX, "X2 / X1 Ratio\tShift+F6"), CheckItem(kCmdRatioY, "Y2 / Y1 Ratio\tShift+F7"),
        CheckItem(kCmdSlope, "S&lope"), CheckItem(kCmdFrequency, "&1/Delta X (frequency)"), Separator(),
        Item(kCmdNextTrace, "&Next Trace"), Item(kCmdPreviousTrace, "&Previous Trace")}},
      {"&Measure",
       {Item(265, "&Value..."), Item(270, "&Area (integral)..."), Item(264, "&Delay..."), Item(263, "D&elta..."),
        Item(267, "&Frequency..."), Item(262, "&Maximum..."), Item(271, "Mean (average)..."), Item(261, "M&inimum..."),
        Item(269, "&RMS..."), Item(266, "&Width..."), Item(273, "&X at Maximum..."), Item(272, "X at Mi&nimum..."),
        Separator(), Item(kCmdTabulate, "&Tabulate...")}},
      {"T&ools",
       {Item(kCmdRunScript, "&Run Script File..."),
        Sub("&Copy to Clipboard", {Item(kCmdCopyGraph, "&Graph"), Item(kCmdCopyScreen, "&Screen Bitmap")}),
        Sub("Save to &Picture File",
            {Sub("&Graph", PictureItems()),
             Sub("Screen &Capture", {Item(kCmdScreenJpeg, "&JPEG File (.jpg)"),
                                     Item(kCmdScreenPng, "&PNG Compressed File (.png)"),
                                     Item(kCmdScreenPdf, "&PDF File (.pdf)"), Item(kCmdScreenBmp, "&Bitmap File (.bmp)")})}),
        Sub("&Audio", {Item(kCmdPlayWave, "&Wavefile..."), Item(kCmdPlayTrace, "&Plot Trace"),
                       Item(kCmdStopPlaying, "&Stop"), Item(kCmdRepeatPlaying, "&Repeat")}),
        Separator(), CheckItem(kCmdAutoClose, "Auto Close &Option"), Item(kCmdBrowseOutput, "Browse &Output File"),
        Item(kCmdCalculator, "C&alculator...")}},
      {"&Help", {Item(kCmdHelp, "&Orlenta...\tF1")}},
  };
}

wxMenu* BuildMenu(const std::vector<MenuEntry>& entries) {
  auto* menu = new wxMenu;
  for (const MenuEntry& e : entries) {
    if (!e.sub.empty()) {
      menu->AppendSubMenu(BuildMenu(e.sub), e.text);
    } else if (e.id == 0) {
      menu->AppendSeparator();
    } else if (e.kind == MenuEntry::Check) {
      menu->AppendCheckItem(e.id, e.text);
    } else {
      menu->Append(e.id, e.text);
    }
  }
  return menu;
}

void UpdateItems(wxMenu* menu, const std::function<bool(int)>& available) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (wxMenu* sub = item->GetSubMenu()) {
      UpdateItems(sub, available);
      continue;
    }
    if (item->IsSeparator()) continue;
    const int id = item->GetId();
    // The recent files keep the state the list gave them.
    if (id >= kCmdRecentFirst && id <= kCmdRecentLast) continue;
    const MenuItemState state = ViewerMenuItemState(id);
    item->Enable(state.enabled && available(id));
    if (item->IsCheckable()) item->Check(state.checked);
    if (!state.text.empty()) item->SetItemLabel(wxString::FromUTF8(state.text.c_str()));
  }
}

}  // namespace

wxMenuBar* CreateViewerMenuBar() {
  auto* bar = new wxMenuBar;
  for (const auto& [title, entries] : MenuTable()) bar->Append(BuildMenu(entries), title);
  return bar;
}

void UpdateMenuState(wxMenuBar* bar, const std::function<bool(int)>& available) {
  if (!bar) return;
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) UpdateItems(bar->GetMenu(i), available);
}

}  // namespace qv::viewer
