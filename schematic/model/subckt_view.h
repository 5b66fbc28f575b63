// The open subcircuit view: a subcircuit of the page shown for editing on
// its own, the other objects of the page left alone. While a subcircuit is
// open it is the current circuit and owns every object the tools create.
#pragma once

#include <functional>

struct SubcktRecord;

// Makes a subcircuit of the page current and open for editing (the status
// bar names it); a null record or the top-level circuit opens nothing.
// Tells "This subcircuit block is empty" when the block has no area.
void OpenSubcktView(SubcktRecord* record);

// Closes an open subcircuit view and makes the top-level circuit current
// again; nothing when no subcircuit is current. An empty block is offered
// for deletion; otherwise its symbol is brought up to date through the
// updater when the subcircuit has none, or has an automatic one whose pins
// changed. Commands that work on the whole page or leave it call this first.
void CloseSubcktView();

// Brings the current subcircuit's symbol up to date (the symbol dialogs,
// which the shell installs); none installed: the symbol stays as it is.
using SubcktSymbolUpdater = std::function<void()>;
SubcktSymbolUpdater SetSubcktSymbolUpdater(SubcktSymbolUpdater updater);

// True when the record is in the current page's circuit list.
bool SubcktInPage(const SubcktRecord* record);
