// The pictures of the editor's tool bar.
#pragma once

#include <wx/bitmap.h>

namespace qv::texteditor {

enum ToolbarIconId : int {
  kIconNew,
  kIconOpen,
  kIconSave,
  kIconPrint,
  kIconCut,
  kIconCopy,
  kIconPaste,
  kIconUndo,
  kIconRedo,
  kIconFind,
  kIconFindNext,
  kIconFindPrevious,
  kIconReplace,
  kIconToggleBookmark,
  kIconNextBookmark,
  kIconPreviousBookmark,
  kIconClearBookmarks,
  kIconRunSimulation,
  kIconSimulatorReference,
  kIconCount
};

// A 16 x 16 picture with a transparent background.
wxBitmap ToolbarIcon(ToolbarIconId id);

}  // namespace qv::texteditor
