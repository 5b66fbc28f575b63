// The editor's command numbers in the window system: menu and tool ids must
// stay below 32768 there, while the editor's own numbers lie above it, so
// every number is moved down by one fixed offset on its way in and out.
#pragma once

namespace qv::texteditor {

inline constexpr int kWxCommandOffset = 30000;

// The window-system id of an editor command.
constexpr int WxId(int command) { return command - kWxCommandOffset; }
// The editor command of a window-system id.
constexpr int CommandOf(int wxId) { return wxId + kWxCommandOffset; }

}  // namespace qv::texteditor
