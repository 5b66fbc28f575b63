/*
 * Builds the editor's command table and the menus and tool bar that refer to it by command number.
 * CommandList writes one entry for each command, with its caption, keys and, where the command
 * needs no document window, its handler; TakeRules then adds the enabling and check rules. The
 * layout functions hold only numbers and order, so a command's behaviour is changed in the table
 * and its place in a layout. Handlers and rules keep a reference to the host and ask it at the
 * moment they are called, so they follow the window in use then.
 */
#include "texteditor/editor_command_table.h"

#include <functional>
#include <string>
#include <utility>

#include "texteditor/editor_command_ids.h"
#include "texteditor/editor_state.h"
#include "texteditor/tool_commands.h"

namespace qv::texteditor {

namespace {

using K = MenuItemKind;
using Handler = std::function<void(const CommandCall&)>;

// The handler of a command that needs no window of its own: a step on the
// host, or one on the editor's state alone.
template <typename Step>
Handler On(EditorCommandHost& host, Step step) {
  // The host is captured by reference and the step by value: the step is a temporary at the place
  // of the call and would be gone when the command runs, while the host has to live as long as the
  // table. The CommandCall is dropped, so a step made this way can't tell how it was invoked.
  return [&host, step](const CommandCall&) { step(host); };
}
template <typename Step>
Handler Do(Step step) {
  // For steps that reach no window through the host. The step is copied into the handler for the
  // same reason as in On, and whatever it needs, such as the manual's number in OpenHelpManual(2),
  // has to be written into the step itself.
  return [step](const CommandCall&) { step(); };
}

// View's Toolbar and Status Bar: the main window's bar shown or hidden.
Command BarCommand(EditorCommandHost& host, int id, std::string caption) {
  // The check mark is read from the host each time rather than stored, so it stays right when a
  // bar is shown or hidden by other means. TakeRules runs later and replaces this checked function
  // if the editor's rules cover the number; BarShown decides only where they don't.
  return {.id = id,
          .kind = K::Check,
          .caption = std::move(caption),
          .checked = [&host, id] { return host.BarShown(id); },
          .run = [&host, id](const CommandCall&) { host.ToggleBar(id); }};
}

// A choice of the Simulator Engine Option menu.
Command EngineChoice(int id, std::string caption, int engineOption) {
  // No checked function is set here, so the mark of the chosen engine depends on TakeRules finding
  // a rule for the number. The option is captured by value, which lets the four choices share this
  // code while each passes its own engine to SelectEngine.
  return {.id = id,
          .kind = K::Radio,
          .caption = std::move(caption),
          .run = [engineOption](const CommandCall&) { SelectEngine(engineOption); }};
}

// The rules of the editor's commands over its state and the window the user
// works in (menu_state.h), each command given those that cover it.
void TakeRules(EditorCommandHost& host, Command& c) {
  // The rules are asked once with a default view, only to learn whether they cover this number;
  // the enabled and check values of that answer are thrown away. This relies on known depending on
  // the number and not on the view. A command they don't cover keeps the functions it came with,
  // or none.
  if (!EditorCommandUiState(c.id, ActiveViewInfo()).known) return;
  const int id = c.id;
  // The functions capture the number and not c, because c refers to an element of a vector that is
  // later handed on, and such a reference would dangle. ActiveView is called inside the function,
  // so each query judges the window active at that time and not the one present when the table was
  // built.
  c.enabled = [&host, id] { return EditorCommandUiState(id, host.ActiveView()).enabled; };
  // Only a check value of exactly 1 counts as checked; every other value shows as unchecked. Plain
  // items are passed over, so a command that should carry a mark has to be declared as Check or
  // Radio in the list.
  if (c.kind != K::Item) c.checked = [&host, id] { return EditorCommandUiState(id, host.ActiveView()).check == 1; };
}

// An entry without a run function is not idle: its work is done by the document's window or the
// document, and the table supplies its caption, keys and rules. Setup Simulation Options is
// different, having an empty handler of its own. Steps that need the documents call h.Documents()
// when they run, not while the list is built.
std::vector<Command> CommandList(EditorCommandHost& host) {
  // The designated initialisers have to name the members in the order in which Command declares
  // them, or the code does not compile. The entries are copied out of the initialiser list into
  // the vector, so whatever a handler captures must be copyable.
  std::vector<Command> c = {
      // File
      {.id = kCmdFileNew, .caption = "&New", .keys = {CtrlKey('N')}, .picture = kIconNew, .tip = "New",
       .run = On(host, [](EditorCommandHost& h) { h.NewDocument(); })},
      {.id = kCmdFileOpen, .caption = "&Open...", .keys = {CtrlKey('O')}, .picture = kIconOpen, .tip = "Open",
       .run = On(host, [](EditorCommandHost& h) { h.OpenChosenFile(); })},
      {.id = kCmdFileClose, .caption = "&Close"},
      {.id = kCmdFileSave, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kIconSave, .tip = "Save"},
      {.id = kCmdFileSaveAs, .caption = "Save &As..."},
      {.id = kCmdFilePrint, .caption = "&Print...", .keys = {CtrlKey('P')}, .picture = kIconPrint, .tip = "Print"},
      {.id = kCmdFilePrintPreview, .caption = "Print Preview"},
      {.id = kCmdFilePrintDirect},  // in no menu
      {.id = kCmdFilePageSetup,
       .caption = "Pa&ge Setup...",
       .run = On(host, [](EditorCommandHost& h) { h.SetUpPage(); })},
      {.id = kCmdFilePrintSetup,
       .caption = "P&rinter Setup...",
       .run = On(host, [](EditorCommandHost& h) { h.SetUpPage(); })},
      {.id = kCmdAppExit,
       .caption = "E&xit",
       .keys = {AltKey('X')},
       .run = On(host, [](EditorCommandHost& h) { h.CloseMainWindow(); })},
      // Edit
      {.id = kCmdEditUndo,
       .caption = "&Undo",
       .keys = {CtrlKey('Z'), AltKey(kKeyBack)},
       .picture = kIconUndo,
       .tip = "Undo"},
      {.id = kCmdEditRedo, .caption = "&Redo", .keys = {CtrlKey('Y')}, .picture = kIconRedo, .tip = "Redo"},
      {.id = kCmdEditCut,
       .caption = "Cu&t",
       .keys = {CtrlKey('X'), ShiftKey(kKeyDelete)},
       .picture = kIconCut,
       .tip = "Cut"},
      {.id = kCmdEditCopy,
       .caption = "&Copy",
       .keys = {CtrlKey('C'), CtrlKey(kKeyInsert)},
       .picture = kIconCopy,
       .tip = "Copy"},
      {.id = kCmdEditPaste,
       .caption = "&Paste",
       .keys = {CtrlKey('V'), ShiftKey(kKeyInsert)},
       .picture = kIconPaste,
       .tip = "Paste"},
      {.id = kCmdEditDelete, .caption = "&Delete", .keys = {PlainKey(kKeyDelete)}},
      {.id = kCmdEditSelectAll, .caption = "Select &All", .keys = {CtrlKey('A')}},
      {.id = kCmdEditFind, .caption = "&Find...", .keys = {CtrlKey('F')}, .picture = kIconFind, .tip = "Find"},
      {.id = kCmdEditRepeat,
       .caption = "Find &Next",
       .keys = {PlainKey(kKeyF3)},
       .picture = kIconFindNext,
       .tip = "Find Next"},
      {.id = kCmdEditFindPrevious,
       .caption = "Find Previous",
       .keys = {ShiftKey(kKeyF3)},
       .picture = kIconFindPrevious,
       .tip = "Find Previous"},
      {.id = kCmdEditReplace,
       .caption = "R&eplace...",
       .keys = {CtrlKey('H')},
       .picture = kIconReplace,
       .tip = "Replace"},
      {.id = kCmdEditBackspaceAtStartOfLine, .kind = K::Check, .caption = "Backspace at Start of Line"},
      {.id = kCmdEditDragAndDrop, .kind = K::Check, .caption = "Drag-and-Drop Text Editing"},
      {.id = kCmdEditReadOnly, .kind = K::Check, .caption = "Read &Only"},
      // Bookmarks
      {.id = kCmdClearBookmarks, .caption = "Clear All bookmarks"},
      {.id = kCmdToggleBookmark,
       .caption = "Toggle Bookmark",
       .keys = {CtrlKey(kKeyF2)},
       .picture = kIconToggleBookmark,
       .tip = "Toggle Bookmark"},
      {.id = kCmdNextBookmark,
       .caption = "Next Bookmark",
       .keys = {PlainKey(kKeyF2)},
       .picture = kIconNextBookmark,
       .tip = "Next Bookmark"},
      {.id = kCmdPreviousBookmark,
       .caption = "Previous bookmark",
       .keys = {ShiftKey(kKeyF2)},
       .picture = kIconPreviousBookmark,
       .tip = "Previous Bookmark"},
      {.id = kCmdClearAllBookmarks,
       .caption = "Clear All Bookmarks",
       .keys = {CtrlShiftKey(kKeyF2)},
       .picture = kIconClearBookmarks,
       .tip = "Clear All Bookmarks"},
      // View
      BarCommand(host, kCmdViewToolbar, "&Toolbar"),
      BarCommand(host, kCmdViewStatusBar, "&Status Bar"),
      {.id = kCmdFontCourier, .kind = K::Radio, .caption = "Courier"},
      {.id = kCmdFontCourierNew, .kind = K::Radio, .caption = "Courier New"},
      {.id = kCmdFontSystemFixed, .kind = K::Radio, .caption = "System Fixed"},
      {.id = kCmdFontSizeSmall, .kind = K::Radio, .caption = "Small"},
      {.id = kCmdFontSizeMedium, .kind = K::Radio, .caption = "Medium"},
      {.id = kCmdFontSizeLarge, .kind = K::Radio, .caption = "Large"},
      // Simulation
      {.id = kCmdRunSimulation,
       .caption = "&Run Simulation",
       .keys = {PlainKey(kKeyF9), AltKey('Z')},
       .picture = kIconRunSimulation,
       .tip = "Run Simulation",
       .run = On(host, [](EditorCommandHost& h) { RunSimulation(h.Documents()); })},
      EngineChoice(kCmdSelectDefaultSimulator, "&Quorvane (default)", kEngineSuite),
      EngineChoice(kCmdSelectXspiceSimulator, "&XSPICE Option", kEngineXspice),
      EngineChoice(kCmdSelectLtspiceSimulator, "&LTspice Simulator", kEngineLtspice),
      EngineChoice(kCmdSelectOtherSimulator, "&Other Simulator", kEngineOther),
      {.id = kCmdPlotOutputData,
       .caption = "&Plot Output Data",
       .keys = {PlainKey(kKeyF11)},
       .run = Do([] { PlotOutputData(); })},
      {.id = kCmdBrowseOutputFile,
       .caption = "&Browse Output File (*.out)",
       .keys = {PlainKey(kKeyF12)},
       .run = Do([] { BrowseOutputFile(); })},
      {.id = kCmdOpenMiscCommandsFile,
       .caption = "Open Misc. SPICE Commands File (.mis)",
       .run = On(host, [](EditorCommandHost& h) { OpenCommandsSideFile(h.Documents(), ".mis"); })},
      // In no menu.
      {.id = kCmdOpenAlterCommandsFile,
       .run = On(host, [](EditorCommandHost& h) { OpenCommandsSideFile(h.Documents(), ".alt"); })},
      {.id = kCmdBrowseSetupCommandsFile,
       .run = On(host, [](EditorCommandHost& h) { BrowseSetupCommandsFile(h.Documents()); })},
      // Setup Simulation Options does nothing in the editor.
      {.id = kCmdSetupSimulationOptions, .run = Do([] {})},
      // Tools: Ctrl+L starts the model database in plain mode too, which has
      // no Tools menu.
      {.id = kCmdModelLibraryDatabase,
       .caption = "Model Library &Database",
       .keys = {CtrlKey('L')},
       .run = Do([] { StartModelLibraryDatabase(); })},
      {.id = kCmdOpenModelFile,
       .caption = "&Open Model File",
       .run = On(host, [](EditorCommandHost& h) { h.ShowChosenModelFile(); })},
      {.id = kCmdSearchModelLibraryFile,
       .caption = "&Search Model Library File",
       .run = On(host, [](EditorCommandHost& h) { h.SearchModelLibrary(); })},
      {.id = kCmdEncryptModelFile,
       .caption = "&Encrypt Model File",
       .run = On(host, [](EditorCommandHost& h) { h.EncryptModelFile(); })},
      // The document's window restores its file.
      {.id = kCmdRestoreOriginalFile, .caption = "&Restore Original File"},
      {.id = kCmdWriteFlatNetlist,
       .caption = "Write &Flat Netlist File",
       .run = On(host, [](EditorCommandHost& h) { WriteFlattenedNetlist(h.Documents()); })},
      {.id = kCmdCalculator, .caption = "&Calculator", .run = Do([] { StartCalculator(); })},
      // Window; F6 and Shift+F6 move between the panes, in no menu.
      {.id = kCmdWindowNew, .caption = "&New Window"},
      {.id = kCmdWindowCascade, .caption = "&Cascade"},
      {.id = kCmdWindowTile, .caption = "&Tile"},
      {.id = kCmdWindowArrange, .caption = "&Arrange Icons"},
      {.id = kCmdWindowSplit, .kind = K::Check, .caption = "Split into &Rows"},
      {.id = kCmdWindowSplitColumns, .kind = K::Check, .caption = "Split into C&olumns"},
      {.id = kCmdNextPane, .keys = {PlainKey(kKeyF6)}},
      {.id = kCmdPreviousPane, .keys = {ShiftKey(kKeyF6)}},
      // Help: F1 is the simulator reference's in both modes; the suite's
      // menu writes it beside the editor's own help.
      {.id = kCmdHelpEditor, .caption = "&Editor", .run = Do([] { OpenHelpManual(1); })},
      {.id = kCmdHelpUsersGuide, .caption = "&User's Guide", .run = Do([] { OpenHelpManual(2); })},
      {.id = kCmdHelpSimulatorReference,
       .caption = "&Simulator Reference",
       .keys = {PlainKey(kKeyF1)},
       .picture = kIconSimulatorReference,
       .tip = "Simulator Reference",
       .run = Do([] { OpenHelpManual(3); })},
      {.id = kCmdHelpViewer, .caption = "&Orlenta Post-processor", .run = Do([] { OpenHelpManual(4); })},
      {.id = kCmdSupportServices, .caption = "S&upport Services", .run = Do([] { OpenSupportServices(); })},
      {.id = kCmdAppAbout, .caption = "&About...", .run = On(host, [](EditorCommandHost& h) { h.ShowAbout(); })},
      // The application's own numbers of the help, and the support mail, in
      // no menu.
      {.id = kCmdAppHelpEditor, .run = Do([] { OpenHelpManual(1); })},
      {.id = kCmdAppHelpUsersGuide, .run = Do([] { OpenHelpManual(2); })},
      {.id = kCmdAppHelpSimulatorReference, .run = Do([] { OpenHelpManual(3); })},
      {.id = kCmdSupportRequestMail, .run = Do([] { SendSupportRequestMail(); })},
  };
  // The two ranges lie side by side: n = 9 gives 37209 for setting and 37219 for going. The count
  // can't grow, since n = 10 would give 37210, already the first go command, and 37220, already
  // kCmdClearBookmarks. NumberedBookmarks counts to the same ten and must stay in step.
  for (int n = 0; n < 10; ++n) {
    // Both commands of a pair carry the same caption, for example "Bookmark 3" for 37203 and
    // 37213. It is the title of the submenu around them that tells the user whether the bookmark
    // is set or gone to.
    const std::string name = "Bookmark " + std::to_string(n);
    c.push_back({.id = kCmdBookmark0 + n, .caption = name});
    c.push_back({.id = kCmdGoBookmark0 + n, .caption = name});
  }
  // The recent files' items, which the file history puts in the File menu.
  for (int n = 0; n < kRecentFileCount; ++n)
    c.push_back({.id = kCmdFileMru1 + n, .run = On(host, [n](EditorCommandHost& h) { h.OpenRecentFile(n); })});
  // The rules are attached after the last push_back, so that the bookmarks and recent files made
  // in the loops get them as well. An entry added below this loop would have no rules. The loop
  // goes by reference because TakeRules changes the entries in place.
  for (Command& command : c) TakeRules(host, command);
  return c;
}

// The document flag chooses between the menu of an open document and that of the empty frame.
// Without a document, New and Open are followed by a separator and Printer Setup. With one, Page
// Setup ends the inserted group and no separator is added, so the two setup commands stand
// together.
MenuNode FileMenu(bool document) {
  std::vector<MenuNode> places = {MenuItem(kCmdFileNew), MenuItem(kCmdFileOpen)};
  if (document) {
    places.insert(places.end(), {MenuItem(kCmdFileClose), MenuItem(kCmdFileSave), MenuItem(kCmdFileSaveAs),
                                 MenuSeparator(), MenuItem(kCmdFilePrint), MenuItem(kCmdFilePrintPreview),
                                 MenuItem(kCmdFilePageSetup)});
  } else {
    places.push_back(MenuSeparator());
  }
  // The recent files' submenu starts empty. Its commands are in the table under 57616 to 57619,
  // but no layout here places them, so the submenu has to be filled after the menu is built.
  places.insert(places.end(), {MenuItem(kCmdFilePrintSetup), MenuSeparator(), Submenu("Recent &Files", {}),
                               MenuSeparator(), MenuItem(kCmdAppExit)});
  return Submenu("&File", std::move(places));
}

// The items are found by arithmetic on firstId, so it must be the start of a run of ten numbers
// that are all in the table: with 37210, the fourth item is 37213. A wrong start would place other
// commands or unknown numbers in the menu.
MenuNode NumberedBookmarks(const char* title, int firstId, bool withClear) {
  std::vector<MenuNode> places;
  // Only the submenu for setting bookmarks asks for this entry. It is kCmdClearBookmarks, a
  // different command from the kCmdClearAllBookmarks of the third submenu, although their captions
  // differ in a single letter's case.
  if (withClear) places.insert(places.end(), {MenuItem(kCmdClearBookmarks), MenuSeparator()});
  for (int n = 0; n < 10; ++n) places.push_back(MenuItem(firstId + n));
  return Submenu(title, std::move(places));
}

// Adds three submenus to the end of a list the caller is still building, and leaves separators to
// the caller, since the surroundings differ: plain mode has them in Edit, suite mode in View. Only
// the title of the third submenu varies with the place.
void AppendBookmarkMenus(std::vector<MenuNode>& places, const char* moreTitle) {
  places.push_back(NumberedBookmarks("Bookmarks", kCmdBookmark0, true));
  places.push_back(NumberedBookmarks("Go to Bookmark", kCmdGoBookmark0, false));
  places.push_back(Submenu(moreTitle, {MenuItem(kCmdToggleBookmark), MenuItem(kCmdNextBookmark),
                                       MenuItem(kCmdPreviousBookmark), MenuItem(kCmdClearAllBookmarks)}));
}

MenuNode EditMenu(bool suiteMode) {
  // The part common to both modes ends in a separator, so each branch below has to begin with an
  // item; starting with another separator would leave two in a row.
  std::vector<MenuNode> places = {
      MenuItem(kCmdEditUndo),   MenuItem(kCmdEditRedo),      MenuSeparator(),         MenuItem(kCmdEditCut),
      MenuItem(kCmdEditCopy),   MenuItem(kCmdEditPaste),     MenuItem(kCmdEditDelete), MenuItem(kCmdEditSelectAll),
      MenuSeparator(),          MenuItem(kCmdEditFind),      MenuItem(kCmdEditRepeat), MenuItem(kCmdEditFindPrevious),
      MenuItem(kCmdEditReplace), MenuSeparator(),
  };
  // Both modes offer the same three check items in a different order. Suite mode puts Read Only
  // last and has no bookmarks here, because ViewMenu carries them; plain mode puts Read Only first
  // and the bookmark submenus in the middle. A change to one branch usually needs its match in the
  // other and in ViewMenu.
  if (suiteMode) {
    places.insert(places.end(), {MenuItem(kCmdEditBackspaceAtStartOfLine), MenuItem(kCmdEditDragAndDrop),
                                 MenuSeparator(), MenuItem(kCmdEditReadOnly)});
  } else {
    places.insert(places.end(), {MenuItem(kCmdEditReadOnly), MenuSeparator()});
    AppendBookmarkMenus(places, "More Bookmarks (VC++)");
    places.insert(places.end(),
                  {MenuSeparator(), MenuItem(kCmdEditBackspaceAtStartOfLine), MenuItem(kCmdEditDragAndDrop)});
  }
  return Submenu("&Edit", std::move(places));
}

MenuNode ViewMenu(bool suiteMode) {
  std::vector<MenuNode> places = {MenuItem(kCmdViewToolbar), MenuItem(kCmdViewStatusBar)};
  // In plain mode the menu ends after the two bars. The font commands remain in the table in that
  // mode but have no menu place, as no other layout lists them.
  if (suiteMode) {
    places.push_back(MenuSeparator());
    AppendBookmarkMenus(places, "More Bookmarks");
    places.push_back(MenuSeparator());
    places.push_back(Submenu("Font", {MenuItem(kCmdFontCourier), MenuItem(kCmdFontCourierNew),
                                      MenuItem(kCmdFontSystemFixed), MenuSeparator(), MenuItem(kCmdFontSizeSmall),
                                      MenuItem(kCmdFontSizeMedium), MenuItem(kCmdFontSizeLarge)}));
  }
  return Submenu("&View", std::move(places));
}

// Used only in the suite's document menu. The four engine choices sit in a submenu of their own
// with nothing else among them, so the radio items form one unbroken group.
MenuNode SimulationMenu() {
  return Submenu("&Simulation",
                 {MenuItem(kCmdRunSimulation),
                  Submenu("Simulator &Engine Option",
                          {MenuItem(kCmdSelectDefaultSimulator), MenuItem(kCmdSelectXspiceSimulator),
                           MenuItem(kCmdSelectLtspiceSimulator), MenuItem(kCmdSelectOtherSimulator)}),
                  MenuSeparator(), MenuItem(kCmdPlotOutputData), MenuItem(kCmdBrowseOutputFile), MenuSeparator(),
                  MenuItem(kCmdOpenMiscCommandsFile)});
}

MenuNode ToolsMenu() {
  // Whether the flat netlist command appears is settled while this list is built, from
  // gEditorState as it stands then. The settings must therefore be read before the layout is made,
  // and a later change of the program shows only in a layout built anew. The command itself stays
  // in the table either way.
  std::vector<MenuNode> places = {MenuItem(kCmdModelLibraryDatabase),
                                  Submenu("&Model Utilities", {MenuItem(kCmdOpenModelFile),
                                                               MenuItem(kCmdSearchModelLibraryFile),
                                                               MenuItem(kCmdEncryptModelFile)}),
                                  MenuSeparator(), MenuItem(kCmdRestoreOriginalFile)};
  // The flat netlist utility is not one of the suite's programs: the
  // command is offered only where the settings name one.
  if (!gEditorState.flatNetlistProgram.empty()) places.push_back(MenuItem(kCmdWriteFlatNetlist));
  // Added after the optional entry, so the calculator closes the menu whether or not the flat
  // netlist command is offered.
  places.push_back(MenuItem(kCmdCalculator));
  return Submenu("&Tools", std::move(places));
}

// Takes no mode, because suite and plain windows are arranged and split alike. The pane commands
// are left out, so F6 and Shift+F6 are their only way in from this table.
MenuNode WindowMenu() {
  return Submenu("&Window", {MenuItem(kCmdWindowNew), MenuItem(kCmdWindowCascade), MenuItem(kCmdWindowTile),
                             MenuItem(kCmdWindowArrange), MenuSeparator(), MenuItem(kCmdWindowSplit),
                             MenuItem(kCmdWindowSplitColumns)});
}

MenuNode HelpMenu(bool suiteMode) {
  // The simulator reference is placed without its key here, since its F1 would otherwise stand
  // beside two items of one menu. The text after the tab in the editor item is only a label: in
  // the table, F1 belongs to the simulator reference alone. Support Services is offered in this
  // branch only.
  if (suiteMode) {
    return Submenu("&Help", {MenuItem(kCmdHelpEditor, "&Editor\tF1"), MenuItem(kCmdHelpUsersGuide),
                             MenuItemWithoutKey(kCmdHelpSimulatorReference), MenuItem(kCmdHelpViewer),
                             MenuItem(kCmdSupportServices), MenuSeparator(), MenuItem(kCmdAppAbout)});
  }
  return Submenu("&Help", {MenuItem(kCmdHelpEditor), MenuItem(kCmdHelpUsersGuide),
                           MenuItem(kCmdHelpSimulatorReference), MenuItem(kCmdHelpViewer), MenuSeparator(),
                           MenuItem(kCmdAppAbout)});
}

}  // namespace

// The list is complete, rules included, before the table receives it. Each call builds a separate
// table bound to the host given.
CommandTable EditorCommandTable(EditorCommandHost& host) { return CommandTable(CommandList(host)); }

// Needs no mode, as the frame's menu is the same in both. Help is written out here instead of
// using HelpMenu, because it holds nothing but About while no document is open.
MenuLayout FrameMenuLayout() {
  return {FileMenu(false), Submenu("&View", {MenuItem(kCmdViewToolbar), MenuItem(kCmdViewStatusBar)}),
          Submenu("&Help", {MenuItem(kCmdAppAbout)})};
}

MenuLayout DocumentMenuLayout(bool suiteMode) {
  MenuLayout bar = {FileMenu(true), EditMenu(suiteMode), ViewMenu(suiteMode)};
  // Simulation and Tools go in before Window and Help are appended, which keeps those two at the
  // right end. Suite mode thus gets seven menus and plain mode five.
  if (suiteMode) bar.insert(bar.end(), {SimulationMenu(), ToolsMenu()});
  bar.insert(bar.end(), {WindowMenu(), HelpMenu(suiteMode)});
  return bar;
}

// These are the table's own commands, so they follow the same rules as in the menu bar. There is
// no mode parameter: Run Simulation and Browse Output File are listed in plain mode too, and
// whether they can be used there is left to their rules.
std::vector<MenuNode> ContextMenuLayout() {
  return {MenuItemWithoutKey(kCmdEditCut),      MenuItemWithoutKey(kCmdEditCopy),
          MenuItemWithoutKey(kCmdEditPaste),    MenuSeparator(),
          MenuItemWithoutKey(kCmdEditRepeat),   MenuItemWithoutKey(kCmdEditReplace),
          MenuSeparator(),                      MenuItemWithoutKey(kCmdRunSimulation),
          MenuItemWithoutKey(kCmdBrowseOutputFile)};
}

// The zeros stand between groups and are not commands; no number in EditorCommandId is 0. Each of
// the 19 commands listed has a picture and a tip in the table, and one added here needs both there
// as well.
ToolbarOrder EditorToolbar() {
  return {kCmdFileNew,        kCmdFileOpen,         kCmdFileSave,          kCmdFilePrint,        0,
          kCmdEditCut,        kCmdEditCopy,         kCmdEditPaste,         0,                    kCmdEditUndo,
          kCmdEditRedo,       0,                    kCmdEditFind,          kCmdEditRepeat,       kCmdEditFindPrevious,
          kCmdEditReplace,    0,                    kCmdToggleBookmark,    kCmdNextBookmark,     kCmdPreviousBookmark,
          kCmdClearAllBookmarks, 0,                 kCmdRunSimulation,     0,                    kCmdHelpSimulatorReference};
}

}  // namespace qv::texteditor
