// The open subcircuit view: a subcircuit of the page shown for editing on
// its own, the other objects of the page left alone.
#pragma once

// Closes an open subcircuit view and makes the top-level circuit current
// again; nothing when no subcircuit is open. Commands that work on the whole
// page or leave it call this first.
void CloseSubcktView();
