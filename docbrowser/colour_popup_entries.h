// The format bar's colour popup: seventeen entries, each a command with its
// name and colour; the last, "Automatic", is the window-text colour.
#pragma once

#include <cstdint>

#include "docbrowser/rich_document.h"

namespace qv::docbrowser {

constexpr int kFirstColourCommand = 32782;
constexpr int kColourEntries = 17;

struct ColourEntry {
  int command;
  const char* name;
  RichColour colour;  // automatic for "Automatic"
};

// Entry i (0 to 16), in the order the popup lists them.
ColourEntry ColourPopupEntry(int i);
// The entry of a command id; false when it is none of the seventeen.
bool ColourOfCommand(int command, RichColour* colour);

}  // namespace qv::docbrowser
