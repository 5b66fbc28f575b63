/*
 * Builds the button tables of the launcher's three dialogs and looks up button texts in them. Each
 * table is a local static, made on the first call and shared by reference for the rest of the run.
 * Some ids stand for different buttons in different dialogs, so a lookup needs the table of the
 * dialog that holds the button.
 */
#include "launcher/launcher_commands.h"

#include "launcher/launcher_ids.h"

namespace qv::launcher {

// Five of these ids open a project through RunLaunchCommand. The two radio buttons, Apps, Help and
// Exit would fall into its default case, which returns false.
const CommandTable& LaunchDialogCommands() {
  static const CommandTable table({
      {.id = kIdSchematicWork, .kind = MenuItemKind::Radio, .caption = "Schematic"},
      {.id = kIdCircuitWork, .kind = MenuItemKind::Radio, .caption = "SPICE circuit (text) file"},
      {.id = kIdNewCircuit, .caption = "&New Circuit"},
      {.id = kIdOpenLastProject, .caption = "Open &Last Project"},
      {.id = kIdOpenSavedSchematic, .caption = "Open Saved Schematic"},
      {.id = kIdOpenSavedCircuit, .caption = "Open Saved SPICE (text) File"},
      {.id = kIdOpenExampleProject, .caption = "Open E&xample"},
      {.id = kIdApps, .caption = "&Apps"},
      {.id = kIdHelp, .caption = "&Help"},
      // Escape ends the launcher as Exit does (the dialog's escape button).
      {.id = kIdCloseDialog, .caption = "Exit", .shownKey = "-"},
  });
  return table;
}

// The ids 1004, 1007 and 1008 occur in the help table too: 1004 is the schematic editor here and
// "Information and Contacts" there.
const CommandTable& AppsDialogCommands() {
  static const CommandTable table({
      {.id = kIdAppSchematicEditor, .caption = "Schematic Editor"},
      {.id = kIdAppCircuitEditor, .caption = "Circuit File Editor"},
      {.id = kIdAppViewer, .caption = "Orlenta"},
      {.id = kIdAppModelDatabase, .caption = "Model Library Database"},
      // The utility works on a netlist; the circuit file editor starts it
      // on the open circuit.
      {.id = kIdAppFlatNetlist, .caption = "Flat Netlist Utility", .enabled = [] { return false; }},
      {.id = kIdCloseDialog, .caption = "Close"},
  });
  return table;
}

// kIdCloseDialog is the one id with the same role in all three tables.
const CommandTable& HelpDialogCommands() {
  static const CommandTable table({
      {.id = kIdHelpSupport, .caption = "Information and Contacts"},
      {.id = kIdHelpUsersGuide, .caption = "User's Guide"},
      {.id = kIdHelpSimulatorReference, .caption = "Simulator Reference"},
      {.id = kIdHelpSchematicEditor, .caption = "Schematic Editor"},
      {.id = kIdHelpViewer, .caption = "Orlenta"},
      {.id = kIdHelpReadme, .caption = "Readme File (latest changes and other user information)"},
      {.id = kIdHelpOpenExample, .caption = "Open Example File"},
      {.id = kIdHelpExampleList, .caption = "List of Example Circuits"},
      {.id = kIdCloseDialog, .caption = "Close"},
  });
  return table;
}

const char* ButtonText(const CommandTable& table, int id) {
  // The result points into the command's own caption, so it must not be used after the table is
  // gone.
  const Command* command = table.Find(id);
  return command ? command->caption.c_str() : "";
}

}  // namespace qv::launcher
