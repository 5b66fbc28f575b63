#include "viewer/shell/ui/viewer_window_settings.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

#include <utility>
#include <vector>

#include "common/ui/wx_window_place.h"
#include "viewer/shell/recent_files.h"
#include "viewer/shell/viewer_config.h"

namespace qv::viewer {

namespace {
// Windows show commands as the configuration stores them.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
}  // namespace

void SaveViewerWindowPlacement(wxTopLevelWindow* window) {
  if (!window) {
    WriteViewerWindowPlacement(0, {});
    return;
  }
  int show = kShowNormal;
  if (window->IsIconized()) {
    show = kShowMinimized;
  } else if (window->IsMaximized()) {
    show = kShowMaximized;
  }
  const wxRect r = window->GetRect();
  WriteViewerWindowPlacement(show, WindowRect{r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(),
                                              r.GetTop() + r.GetHeight()});
}

void RestoreViewerWindowPlacement(wxTopLevelWindow* window) {
  WindowRect rect;
  switch (DecideViewerWindowPlacement(&rect)) {
    case WindowRestore::PlaceNormal:
      if (window) {
        window->Maximize(false);
        PlaceTopLevelWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      }
      break;
    case WindowRestore::Maximize:
    case WindowRestore::LeaveAsCreated:
      // The program shows the window maximised when gShowMaximized is set.
      break;
  }
}

void UpdateRecentFilesMenu(wxMenuBar* menuBar) {
  if (!menuBar || menuBar->GetMenuCount() == 0) return;
  wxMenu* file = menuBar->GetMenu(0);
  std::vector<std::pair<int, wxString>> wanted;
  for (const auto& [id, path] : RecentFileMenuItems()) {
    wxString text = wxString::FromUTF8(path);
    text.Replace("&", "&&");  // a path is no mnemonic
    wanted.emplace_back(id, text);
  }
  // Items already as wanted stay: a menu the toolkit shows keeps the size
  // it was given, and items changed while it is up would fall outside it.
  std::vector<std::pair<int, wxString>> shown;
  for (const wxMenuItem* item : file->GetMenuItems())
    if (item->GetId() >= kFirstRecentFileId && item->GetId() < kFirstRecentFileId + kRecentFileSlots)
      shown.emplace_back(item->GetId(), item->GetItemLabel());
  if (shown == wanted) return;
  for (int id = kFirstRecentFileId; id < kFirstRecentFileId + kRecentFileSlots; ++id)
    if (file->FindItem(id)) file->Destroy(id);
  for (const auto& [id, text] : wanted) file->Append(id, text);
}

}  // namespace qv::viewer
