// A mouse button message of the drawing window, as the editing tools
// receive it.
#pragma once

enum class SheetMessage { LeftDown, LeftUp, LeftDoubleClick, RightDown, MouseMove };

// Key and button state of a mouse message.
constexpr unsigned kMouseLeft = 0x0001;
constexpr unsigned kMouseRight = 0x0002;
constexpr unsigned kMouseShift = 0x0004;
constexpr unsigned kMouseControl = 0x0008;
constexpr unsigned kMouseMiddle = 0x0010;

struct SheetMouse {
  SheetMessage message = SheetMessage::MouseMove;
  int x = 0;  // client point of the drawing window, device units
  int y = 0;
  unsigned keys = 0;
  // Set when the message stands for the Esc key (passed as a right press).
  bool escape = false;
};
