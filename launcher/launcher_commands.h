// The launcher's commands: the buttons of its three dialogs, each dialog
// with a table of its own (the dialogs share control numbers). A button's
// text, with its '&' mnemonic, is its command's caption; the dialogs take
// their keys from the mnemonics and Escape, as dialogs do.
#pragma once

#include "common/command_table.h"

namespace qv::launcher {

const CommandTable& LaunchDialogCommands();
const CommandTable& AppsDialogCommands();
const CommandTable& HelpDialogCommands();
// The text of a command's button; "" for an id of no command.
const char* ButtonText(const CommandTable& table, int id);

}  // namespace qv::launcher
