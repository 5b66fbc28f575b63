#include "tests/support/real_menus.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "common/ui/toolkit_functions.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace qvtest {

namespace {

using Clock = std::chrono::steady_clock;

// How long a menu may take to show.
constexpr int kShowMs = 5000;
// How long a submenu may take to open under the pointer.
constexpr int kSubmenuMs = 1500;
// See WaitForClicksTaken.
constexpr auto kReleaseIgnoredFor = std::chrono::milliseconds(600);

// The few toolkit functions that tell where a widget is on the screen,
// found in the toolkit the program already runs on (the build has no
// toolkit headers of its own). Widgets and windows are opaque pointers.
struct Toolkit {
  void* (*toplevel)(void*) = nullptr;
  int (*translate)(void*, void*, int, int, int*, int*) = nullptr;
  void* (*window)(void*) = nullptr;
  int (*origin)(void*, int*, int*) = nullptr;
  int (*width)(void*) = nullptr;
  int (*height)(void*) = nullptr;
  int (*mapped)(void*) = nullptr;
  void* (*toolbarItem)(void*, int) = nullptr;
  unsigned long (*toolbarType)() = nullptr;
  unsigned long (*binType)() = nullptr;
  void* (*binChild)(void*) = nullptr;
  int (*isA)(void*, unsigned long) = nullptr;
  unsigned long (*accelLabelType)() = nullptr;
  unsigned (*accelWidth)(void*) = nullptr;
  bool found = false;
};

const Toolkit& Gtk() {
  static const Toolkit toolkit = [] {
    Toolkit t;
    qv::FindToolkitFunction(&t.toplevel, "gtk_widget_get_toplevel");
    qv::FindToolkitFunction(&t.translate, "gtk_widget_translate_coordinates");
    qv::FindToolkitFunction(&t.window, "gtk_widget_get_window");
    qv::FindToolkitFunction(&t.origin, "gdk_window_get_origin");
    qv::FindToolkitFunction(&t.width, "gtk_widget_get_allocated_width");
    qv::FindToolkitFunction(&t.height, "gtk_widget_get_allocated_height");
    qv::FindToolkitFunction(&t.mapped, "gtk_widget_get_mapped");
    qv::FindToolkitFunction(&t.toolbarItem, "gtk_toolbar_get_nth_item");
    qv::FindToolkitFunction(&t.toolbarType, "gtk_toolbar_get_type");
    qv::FindToolkitFunction(&t.binType, "gtk_bin_get_type");
    qv::FindToolkitFunction(&t.binChild, "gtk_bin_get_child");
    qv::FindToolkitFunction(&t.isA, "g_type_check_instance_is_a");
    qv::FindToolkitFunction(&t.accelLabelType, "gtk_accel_label_get_type");
    qv::FindToolkitFunction(&t.accelWidth, "gtk_accel_label_get_accel_width");
    t.found = t.toplevel && t.translate && t.window && t.origin && t.width && t.height && t.mapped && t.toolbarItem &&
              t.toolbarType && t.binType && t.binChild && t.isA;
    return t;
  }();
  return toolkit;
}

bool Mapped(void* widget) { return widget && Gtk().mapped(widget) != 0; }

// The centre of a widget on the screen, while it is shown.
bool Centre(void* widget, wxPoint* at) {
  const Toolkit& gtk = Gtk();
  if (!Mapped(widget) || gtk.width(widget) <= 1) return false;
  void* top = gtk.toplevel(widget);
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!top || !gtk.translate(widget, top, 0, 0, &x, &y)) return false;
  void* window = gtk.window(top);
  if (!window) return false;
  gtk.origin(window, &ox, &oy);
  *at = wxPoint(ox + x + gtk.width(widget) / 2, oy + y + gtk.height(widget) / 2);
  return true;
}

// The way to an item: the menus from the menu bar's down to the item's, and
// for each the widget that opens it (its title, or its item in the menu
// above).
struct MenuWay {
  std::vector<wxMenu*> menus;
  std::vector<void*> openers;
  wxMenuItem* item = nullptr;
};

// The way from a menu already open (a popup) down to an item of its own or
// of one of its submenus.
MenuWay WayInMenu(wxMenu* root, int id) {
  MenuWay way;
  wxMenu* holder = nullptr;
  wxMenuItem* item = root ? root->FindItem(id, &holder) : nullptr;
  if (!item || !holder) return way;
  for (wxMenu* m = holder; m; m = m == root ? nullptr : m->GetParent()) way.menus.push_back(m);
  std::reverse(way.menus.begin(), way.menus.end());
  way.openers.push_back(nullptr);
  for (std::size_t i = 1; i < way.menus.size(); ++i) {
    void* opener = nullptr;
    for (wxMenuItem* above : way.menus[i - 1]->GetMenuItems())
      if (above->GetSubMenu() == way.menus[i]) opener = above->GetMenuItem();
    way.openers.push_back(opener);
  }
  way.item = item;
  return way;
}

MenuWay WayTo(wxMenuBar* bar, int id) {
  wxMenu* holder = nullptr;
  if (!bar || !bar->FindItem(id, &holder) || !holder) return {};
  wxMenu* top = holder;
  while (top->GetParent()) top = top->GetParent();
  MenuWay way = WayInMenu(top, id);
  // The menu bar's own menu opens at a click on its title.
  if (!way.openers.empty()) way.openers[0] = top->m_owner;
  return way;
}

// The pointer goes through xdotool: the toolkit misses some of the clicks
// made in its own process.
std::vector<std::string> MoveTo(const wxPoint& at) { return {"mousemove", std::to_string(at.x), std::to_string(at.y)}; }

void PointAt(const wxPoint& at) { Xdo(MoveTo(at)); }

void ClickAt(const wxPoint& at, int button = 1) {
  std::vector<std::string> args = MoveTo(at);
  args.insert(args.end(), {"click", std::to_string(button)});
  Xdo(args);
}

// The toolkit takes a button release sooner than kReleaseIgnoredFor after
// a menu opened for the end of the press that opened it.
void WaitForClicksTaken(Clock::time_point opened) {
  PumpUntil([&] { return Clock::now() - opened >= kReleaseIgnoredFor; }, kShowMs);
}

// Clicks each opener in turn and waits for its menu to show; when the last
// menu opened.
bool OpenWay(const MenuWay& way, Clock::time_point* opened) {
  if (!way.item || !Gtk().found) return false;
  for (std::size_t i = 0; i < way.menus.size(); ++i) {
    void* menu = way.menus[i]->m_menu;
    if (Mapped(menu)) continue;
    wxPoint at;
    if (!PumpUntil([&] { return Centre(way.openers[i], &at); }, kShowMs)) return false;
    // A submenu opens when the pointer rests on its item (a click there
    // would close it again); a title opens at a click.
    if (i > 0) {
      PointAt(at);
      if (PumpUntil([&] { return Mapped(menu); }, kSubmenuMs)) {
        *opened = Clock::now();
        continue;
      }
      WaitForClicksTaken(*opened);
    }
    ClickAt(at);
    *opened = Clock::now();
    if (!PumpUntil([&] { return Mapped(menu); }, kShowMs)) return false;
  }
  return true;
}

// Clicks an item of a menu on the screen, once the toolkit takes the
// release for a click; true when the item could be chosen.
bool ClickItem(wxMenuItem* item, Clock::time_point opened) {
  wxPoint at;
  if (!PumpUntil([&] { return Centre(item->GetMenuItem(), &at); }, kShowMs)) return false;
  if (!item->IsEnabled()) return false;
  WaitForClicksTaken(opened);
  ClickAt(at);
  return true;
}

// A click on the menu bar title closes its menu and every submenu, once the
// toolkit takes it for a click (keys would not do: without a window manager
// the toolkit's menus get no keyboard).
void CloseWay(const MenuWay& way, Clock::time_point opened) {
  if (way.menus.empty()) return;
  void* top = way.menus[0]->m_menu;
  wxPoint at;
  if (!Mapped(top) || !Centre(way.openers[0], &at)) return;
  WaitForClicksTaken(opened);
  ClickAt(at);
  PumpUntil([&] { return !Mapped(top); }, kShowMs);
}

// What the toolkit shows of the item, its menu open.
ShownMenuItem Shown(const MenuWay& way) {
  ShownMenuItem shown;
  wxPoint at;
  if (!PumpUntil([&] { return Centre(way.item->GetMenuItem(), &at); }, kShowMs)) return shown;
  shown.shown = true;
  shown.enabled = way.item->IsEnabled();
  shown.checked = way.item->IsCheckable() && way.item->IsChecked();
  const Toolkit& gtk = Gtk();
  void* label = gtk.binChild(way.item->GetMenuItem());
  shown.showsKey = label && gtk.accelLabelType && gtk.accelWidth && gtk.isA(label, gtk.accelLabelType()) &&
                   gtk.accelWidth(label) > 0;
  return shown;
}

}  // namespace

bool RealMenusAvailable() { return Gtk().found; }

void MovePointer(const wxPoint& at) { PointAt(at); }

void ClickPointer(const wxPoint& at, int button) { ClickAt(at, button); }

void DragPointer(const wxPoint& from, const wxPoint& to) {
  // Each step reaches the window before the next, as a hand's would.
  PointAt(from);
  PumpEvents(30);
  Xdo({"mousedown", "1"});
  PumpEvents(30);
  PointAt(wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
  PumpEvents(30);
  PointAt(to);
  PumpEvents(30);
  Xdo({"mouseup", "1"});
}

ShownMenuItem ChooseMenuItem(wxFrame* frame, int id) {
  const MenuWay way = WayTo(frame ? frame->GetMenuBar() : nullptr, id);
  Clock::time_point opened;
  if (!OpenWay(way, &opened)) {
    CloseWay(way, opened);
    return {};
  }
  ShownMenuItem shown = Shown(way);
  if (!shown.shown || !ClickItem(way.item, opened)) {
    CloseWay(way, opened);
    shown.chosen = false;
    return shown;
  }
  shown.chosen = PumpUntil([&] { return !Mapped(way.menus[0]->m_menu); }, kShowMs);
  return shown;
}

ShownMenuItem ShowMenuItem(wxFrame* frame, int id) {
  const MenuWay way = WayTo(frame ? frame->GetMenuBar() : nullptr, id);
  Clock::time_point opened;
  ShownMenuItem shown;
  if (OpenWay(way, &opened)) shown = Shown(way);
  CloseWay(way, opened);
  return shown;
}

bool KeyClosesMenu(wxFrame* frame, int id, const std::string& key) {
  const MenuWay way = WayTo(frame ? frame->GetMenuBar() : nullptr, id);
  Clock::time_point opened;
  if (!OpenWay(way, &opened) || !Shown(way).shown) {
    CloseWay(way, opened);
    return false;
  }
  Xdo({"key", key});
  const bool closed = PumpUntil([&] { return !Mapped(way.menus[0]->m_menu); }, kShowMs);
  if (!closed) CloseWay(way, opened);
  return closed;
}

bool ChoosePopupItem(wxWindow* invoker, const std::function<void()>& open, int id) {
  if (!invoker || !Gtk().found) return false;
  wxMenu* popup = nullptr;
  bool tried = false, chosen = false;
  Clock::time_point opened;
  // The popup runs an event loop of its own until it closes: the click is
  // made from inside it.
  auto onOpen = [&](wxMenuEvent& event) {
    event.Skip();
    if (popup || !event.GetMenu() || !event.GetMenu()->FindItem(id)) return;
    popup = event.GetMenu();
    opened = Clock::now();
    invoker->CallAfter([&] {
      const MenuWay way = WayInMenu(popup, id);
      chosen = OpenWay(way, &opened) && ClickItem(way.item, opened) &&
               PumpUntil([&] { return !Mapped(popup->m_menu); }, kShowMs);
      // A popup left open would keep its loop, and the test, waiting: a
      // click beside it closes it.
      if (Mapped(popup->m_menu)) ClickAt(invoker->ClientToScreen(wxPoint(2, 2)));
      tried = true;
    });
  };
  invoker->Bind(wxEVT_MENU_OPEN, onOpen);
  open();
  PumpUntil([&] { return tried; }, kShowMs);
  invoker->Unbind(wxEVT_MENU_OPEN, onOpen);
  return chosen;
}

bool ClickToolbarTool(wxToolBar* bar, int id) {
  const Toolkit& gtk = Gtk();
  if (!bar || !gtk.found) return false;
  // The toolkit's bar sits in the window's widget, or in a box around it.
  void* toolbar = bar->GetHandle();
  while (toolbar && !gtk.isA(toolbar, gtk.toolbarType()))
    toolbar = gtk.isA(toolbar, gtk.binType()) ? gtk.binChild(toolbar) : nullptr;
  // It holds the tools, separators and controls in their places on this bar.
  const int place = bar->GetToolPos(id);
  void* item = place >= 0 && toolbar ? gtk.toolbarItem(toolbar, place) : nullptr;
  wxPoint at;
  if (!item || !Centre(item, &at)) return false;
  ClickAt(at);
  return true;
}

}  // namespace qvtest
