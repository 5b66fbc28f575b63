// The document in memory as stable text: what a schematic file read back
// into (header state, model links, symbols, pages with every object and its
// fields, set-up blocks). schdump prints it; tests compare it with golden
// texts. Links between objects are shown as the indexes a file stores;
// numbers are written in the C locale, doubles in their shortest exact form,
// set-up record images as hex rows (rows of zeros left out).
#pragma once

#include <string>

// Changes nothing in the document (no page is made current).
std::string DumpSchematicDocument();
