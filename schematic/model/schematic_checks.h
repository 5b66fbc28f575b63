// Consistency checks of a page: run on every page after a file was read
// and on every page before the document is written. They repair damaged
// lists (counts that disagree with their lists, objects without a symbol or
// owner, empty labels and texts, empty subcircuit blocks), offer to put
// parts and dots back on the grid, and report what they found.
#pragma once

// Checks and repairs the current page. 1 when a corruption was reported,
// else 0. Repairs that change the document set gModifiedCount to 1.
int CheckSchematicData();

// Offers to delete each part of the current page lying wholly outside the
// sheet ("Part %s outside of page boundaries, delete part?"). Returns 0.
int CheckPartsInsidePage();
