#include "texteditor/ui/editor_menus.h"

#include <memory>

#include <wx/string.h>

#include "common/ui/wx_menu_keys.h"

#include "texteditor/editor_command_ids.h"
#include "texteditor/ui/wx_command_ids.h"

namespace qv::texteditor {

namespace {

wxMenu* FileMenu(bool document, wxMenu** recentFiles) {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdFileNew), "&New\tCtrl+N");
  menu->Append(WxId(kCmdFileOpen), "&Open...\tCtrl+O");
  if (document) {
    menu->Append(WxId(kCmdFileClose), "&Close");
    menu->Append(WxId(kCmdFileSave), "&Save\tCtrl+S");
    menu->Append(WxId(kCmdFileSaveAs), "Save &As...");
    menu->AppendSeparator();
    menu->Append(WxId(kCmdFilePrint), "&Print...\tCtrl+P");
    menu->Append(WxId(kCmdFilePrintPreview), "Print Preview");
    menu->Append(WxId(kCmdFilePageSetup), "Pa&ge Setup...");
  } else {
    menu->AppendSeparator();
  }
  menu->Append(WxId(kCmdFilePrintSetup), "P&rinter Setup...");
  menu->AppendSeparator();
  auto* recent = new wxMenu;
  menu->AppendSubMenu(recent, "Recent &Files");
  *recentFiles = recent;
  menu->AppendSeparator();
  menu->Append(WxId(kCmdAppExit), "E&xit\tAlt+X");
  return menu;
}

wxMenu* NumberedBookmarks(int firstId, bool withClear) {
  auto* menu = new wxMenu;
  if (withClear) {
    menu->Append(WxId(kCmdClearBookmarks), "Clear All bookmarks");
    menu->AppendSeparator();
  }
  for (int n = 0; n < 10; ++n) menu->Append(WxId(firstId + n), wxString::Format("Bookmark %d", n));
  return menu;
}

wxMenu* MoreBookmarks() {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdToggleBookmark), "Toggle Bookmark\tCtrl+F2");
  menu->Append(WxId(kCmdNextBookmark), "Next Bookmark\tF2");
  menu->Append(WxId(kCmdPreviousBookmark), "Previous bookmark\tShift+F2");
  menu->Append(WxId(kCmdClearAllBookmarks), "Clear All Bookmarks\tCtrl+Shift+F2");
  return menu;
}

void AppendBookmarkMenus(wxMenu* menu, const char* moreTitle) {
  menu->AppendSubMenu(NumberedBookmarks(kCmdBookmark0, true), "Bookmarks");
  menu->AppendSubMenu(NumberedBookmarks(kCmdGoBookmark0, false), "Go to Bookmark");
  menu->AppendSubMenu(MoreBookmarks(), moreTitle);
}

wxMenu* EditMenu(bool suiteMode) {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdEditUndo), "&Undo\tCtrl+Z");
  menu->Append(WxId(kCmdEditRedo), "&Redo\tCtrl+Y");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdEditCut), "Cu&t\tCtrl+X");
  menu->Append(WxId(kCmdEditCopy), "&Copy\tCtrl+C");
  menu->Append(WxId(kCmdEditPaste), "&Paste\tCtrl+V");
  menu->Append(WxId(kCmdEditDelete), "&Delete\tDel");
  menu->Append(WxId(kCmdEditSelectAll), "Select &All\tCtrl+A");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdEditFind), "&Find...\tCtrl+F");
  menu->Append(WxId(kCmdEditRepeat), "Find &Next\tF3");
  menu->Append(WxId(kCmdEditFindPrevious), "Find Previous\tShift+F3");
  menu->Append(WxId(kCmdEditReplace), "R&eplace...\tCtrl+H");
  menu->AppendSeparator();
  if (suiteMode) {
    menu->AppendCheckItem(WxId(kCmdEditBackspaceAtStartOfLine), "Backspace at Start of Line");
    menu->AppendCheckItem(WxId(kCmdEditDragAndDrop), "Drag-and-Drop Text Editing");
    menu->AppendSeparator();
    menu->AppendCheckItem(WxId(kCmdEditReadOnly), "Read &Only");
  } else {
    menu->AppendCheckItem(WxId(kCmdEditReadOnly), "Read &Only");
    menu->AppendSeparator();
    AppendBookmarkMenus(menu, "More Bookmarks (VC++)");
    menu->AppendSeparator();
    menu->AppendCheckItem(WxId(kCmdEditBackspaceAtStartOfLine), "Backspace at Start of Line");
    menu->AppendCheckItem(WxId(kCmdEditDragAndDrop), "Drag-and-Drop Text Editing");
  }
  return menu;
}

wxMenu* ViewMenu(bool suiteMode) {
  auto* menu = new wxMenu;
  menu->AppendCheckItem(WxId(kCmdViewToolbar), "&Toolbar");
  menu->AppendCheckItem(WxId(kCmdViewStatusBar), "&Status Bar");
  if (!suiteMode) return menu;
  menu->AppendSeparator();
  AppendBookmarkMenus(menu, "More Bookmarks");
  menu->AppendSeparator();
  auto* font = new wxMenu;
  font->AppendRadioItem(WxId(kCmdFontCourier), "Courier");
  font->AppendRadioItem(WxId(kCmdFontCourierNew), "Courier New");
  font->AppendRadioItem(WxId(kCmdFontSystemFixed), "System Fixed");
  font->AppendSeparator();
  font->AppendRadioItem(WxId(kCmdFontSizeSmall), "Small");
  font->AppendRadioItem(WxId(kCmdFontSizeMedium), "Medium");
  font->AppendRadioItem(WxId(kCmdFontSizeLarge), "Large");
  menu->AppendSubMenu(font, "Font");
  return menu;
}

wxMenu* SimulationMenu() {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdRunSimulation), "&Run Simulation\tF9");
  auto* engines = new wxMenu;
  engines->AppendRadioItem(WxId(kCmdSelectDefaultSimulator), "&Quorvane (default)");
  engines->AppendRadioItem(WxId(kCmdSelectXspiceSimulator), "&XSPICE Option");
  engines->AppendRadioItem(WxId(kCmdSelectLtspiceSimulator), "&LTspice Simulator");
  engines->AppendRadioItem(WxId(kCmdSelectOtherSimulator), "&Other Simulator");
  menu->AppendSubMenu(engines, "Simulator &Engine Option");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdPlotOutputData), "&Plot Output Data\tF11");
  menu->Append(WxId(kCmdBrowseOutputFile), "&Browse Output File (*.out)\tF12");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdOpenMiscCommandsFile), "Open Misc. SPICE Commands File (.mis)");
  return menu;
}

wxMenu* ToolsMenu() {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdModelLibraryDatabase), "Model Library &Database\tCtrl+L");
  auto* models = new wxMenu;
  models->Append(WxId(kCmdOpenModelFile), "&Open Model File");
  models->Append(WxId(kCmdSearchModelLibraryFile), "&Search Model Library File");
  models->Append(WxId(kCmdEncryptModelFile), "&Encrypt Model File");
  menu->AppendSubMenu(models, "&Model Utilities");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdRestoreOriginalFile), "&Restore Original File");
  menu->Append(WxId(kCmdWriteFlatNetlist), "Write &Flat Netlist File");
  menu->Append(WxId(kCmdCalculator), "&Calculator");
  return menu;
}

wxMenu* WindowMenu() {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdWindowNew), "&New Window");
  menu->Append(WxId(kCmdWindowCascade), "&Cascade");
  menu->Append(WxId(kCmdWindowTile), "&Tile");
  menu->Append(WxId(kCmdWindowArrange), "&Arrange Icons");
  menu->AppendSeparator();
  menu->AppendCheckItem(WxId(kCmdWindowSplit), "Split into &Rows");
  menu->AppendCheckItem(WxId(kCmdWindowSplitColumns), "Split into C&olumns");
  return menu;
}

wxMenu* HelpMenu(bool suiteMode) {
  auto* menu = new wxMenu;
  if (suiteMode) {
    menu->Append(WxId(kCmdHelpEditor), "&Editor\tF1");
    menu->Append(WxId(kCmdHelpUsersGuide), "&User's Guide");
    menu->Append(WxId(kCmdHelpSimulatorReference), "&Simulator Reference");
    menu->Append(WxId(kCmdHelpViewer), "&Orlenta Post-processor");
    menu->Append(WxId(kCmdSupportServices), "S&upport Services");
  } else {
    menu->Append(WxId(kCmdHelpEditor), "&Editor");
    menu->Append(WxId(kCmdHelpUsersGuide), "&User's Guide");
    menu->Append(WxId(kCmdHelpSimulatorReference), "&Simulator Reference\tF1");
    menu->Append(WxId(kCmdHelpViewer), "&Orlenta Post-processor");
  }
  menu->AppendSeparator();
  menu->Append(WxId(kCmdAppAbout), "&About...");
  return menu;
}

}  // namespace

wxMenuBar* BuildFrameMenuBar(wxMenu** recentFiles) {
  auto* bar = new wxMenuBar;
  bar->Append(FileMenu(false, recentFiles), "&File");
  auto* view = new wxMenu;
  view->AppendCheckItem(WxId(kCmdViewToolbar), "&Toolbar");
  view->AppendCheckItem(WxId(kCmdViewStatusBar), "&Status Bar");
  bar->Append(view, "&View");
  auto* help = new wxMenu;
  help->Append(WxId(kCmdAppAbout), "&About...");
  bar->Append(help, "&Help");
  return bar;
}

wxMenuBar* BuildDocumentMenuBar(bool suiteMode, wxMenu** recentFiles) {
  auto* bar = new wxMenuBar;
  bar->Append(FileMenu(true, recentFiles), "&File");
  bar->Append(EditMenu(suiteMode), "&Edit");
  bar->Append(ViewMenu(suiteMode), "&View");
  if (suiteMode) {
    bar->Append(SimulationMenu(), "&Simulation");
    bar->Append(ToolsMenu(), "&Tools");
  }
  bar->Append(WindowMenu(), "&Window");
  bar->Append(HelpMenu(suiteMode), "&Help");
  return bar;
}

wxMenu* BuildContextMenu() {
  auto* menu = new wxMenu;
  menu->Append(WxId(kCmdEditCut), "Cu&t");
  menu->Append(WxId(kCmdEditCopy), "&Copy");
  menu->Append(WxId(kCmdEditPaste), "&Paste");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdEditRepeat), "Find &Next");
  menu->Append(WxId(kCmdEditReplace), "R&eplace...");
  menu->AppendSeparator();
  menu->Append(WxId(kCmdRunSimulation), "&Run Simulation");
  menu->Append(WxId(kCmdBrowseOutputFile), "&Browse Output File (*.out)");
  return menu;
}

namespace {

// The frame's key table, the same in both modes: a key holds whether or not
// a menu of the window shows it (Ctrl+L starts the model database in plain
// mode too, which has no Tools menu).
std::vector<wxAcceleratorEntry> AcceleratorEntries() {
  return {
      {wxACCEL_CTRL, 'L', WxId(kCmdModelLibraryDatabase)},
      {wxACCEL_CTRL, 'N', WxId(kCmdFileNew)},
      {wxACCEL_CTRL, 'O', WxId(kCmdFileOpen)},
      {wxACCEL_CTRL, 'S', WxId(kCmdFileSave)},
      {wxACCEL_CTRL, 'P', WxId(kCmdFilePrint)},
      {wxACCEL_CTRL, 'Z', WxId(kCmdEditUndo)},
      {wxACCEL_ALT, WXK_BACK, WxId(kCmdEditUndo)},
      {wxACCEL_CTRL, 'X', WxId(kCmdEditCut)},
      {wxACCEL_SHIFT, WXK_DELETE, WxId(kCmdEditCut)},
      {wxACCEL_CTRL, 'C', WxId(kCmdEditCopy)},
      {wxACCEL_CTRL, WXK_INSERT, WxId(kCmdEditCopy)},
      {wxACCEL_CTRL, 'V', WxId(kCmdEditPaste)},
      {wxACCEL_SHIFT, WXK_INSERT, WxId(kCmdEditPaste)},
      {wxACCEL_NORMAL, WXK_F1, WxId(kCmdHelpSimulatorReference)},
      {wxACCEL_NORMAL, WXK_F6, WxId(kCmdNextPane)},
      {wxACCEL_SHIFT, WXK_F6, WxId(kCmdPreviousPane)},
      {wxACCEL_NORMAL, WXK_F9, WxId(kCmdRunSimulation)},
      {wxACCEL_ALT, 'Z', WxId(kCmdRunSimulation)},
      {wxACCEL_NORMAL, WXK_F11, WxId(kCmdPlotOutputData)},
      {wxACCEL_NORMAL, WXK_F12, WxId(kCmdBrowseOutputFile)},
      {wxACCEL_ALT, 'X', WxId(kCmdAppExit)},
  };
}

}  // namespace

wxAcceleratorTable BuildEditorAccelerators() {
  const std::vector<wxAcceleratorEntry> entries = AcceleratorEntries();
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

std::vector<wxAcceleratorEntry> DocumentWindowKeys(bool suiteMode) {
  wxMenu* recent = nullptr;
  std::unique_ptr<wxMenuBar> bar(BuildDocumentMenuBar(suiteMode, &recent));
  return qv::MenuKeys(bar.get(), AcceleratorEntries());
}

}  // namespace qv::texteditor
