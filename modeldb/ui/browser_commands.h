// The model database browser's commands in one table, its menu bar and its
// tool bar laid out over it.
#pragma once

#include <wx/bitmap.h>
#include <wx/defs.h>

#include "common/command_table.h"

namespace qv::modeldb {

constexpr int kIdFindModel = wxID_HIGHEST + 1;
constexpr int kIdFindNextModel = wxID_HIGHEST + 2;
constexpr int kIdViewToolbar = wxID_HIGHEST + 3;
constexpr int kIdViewStatusBar = wxID_HIGHEST + 4;
constexpr int kIdExportUserPart = wxID_HIGHEST + 5;

class BrowserFrame;

// The table of frame: its rules read frame's state and its handlers act on
// frame, which must outlive it.
CommandTable ModelBrowserCommands(BrowserFrame& frame);
MenuLayout ModelBrowserMenuLayout();
ToolbarOrder ModelBrowserToolbar();
// The picture of a tool bar button's number, size pixels square.
wxBitmap ModelBrowserToolPicture(int picture, const wxSize& size);

}  // namespace qv::modeldb
