// What a user does in the model database's window before there is anything
// to print: the window tests of every program share it.
#pragma once

#include <string>

#include "tests/support/x_input.h"

namespace qvtest {

// Tools > Find model (Ctrl+F) finds the 2N3904, which the browser then
// shows.
inline void FindTheModel(const std::string& window) {
  PressKeys(window, {"ctrl+f"});
  const std::string find = WaitForWindow("^Find Model$", 10000);
  if (find.empty()) return;
  PressKeys(find, {"ctrl+a"});
  TypeText("2N3904");
  PressKeys(find, {"Return"});
  WaitForWindowGone("^Find Model$", 10000);
}

}  // namespace qvtest
