// The end asked by a signal with dialogs or a menu open: a dialog of the
// program with a message box of the toolkit over it, a context menu. Each is
// cancelled, the innermost first, and returns through its own loop; only
// then does the program's end run, once.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <string>
#include <vector>

#include "common/ui/wx_signal_close.h"
#include "tests/support/gui_test_support.h"

namespace {

TEST(SignalClose, DialogsAreCancelledInnermostFirstBeforeTheEnd) {
  std::vector<std::string> events;
  qv::StartSignalCloseWatch([&] {
    events.push_back("end");
    return true;
  });
  wxDialog dialog(nullptr, wxID_ANY, "Options");
  int boxAnswer = 0, dialogAnswer = 0;
  // The dialog opens, the box opens over it, and the signal comes.
  wxTheApp->CallAfter([&] {
    dialog.CallAfter([&] {
      wxMessageDialog box(&dialog, "Save the changes?", "Question", wxYES_NO | wxCANCEL);
      qv::RequestSignalClose();
      boxAnswer = box.ShowModal();
      events.push_back("box returned");
    });
    dialogAnswer = dialog.ShowModal();
    events.push_back("dialog returned");
  });
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !events.empty() && events.back() == "end"; }, 10000))
      << events.size();
  qvtest::PumpEvents(500);
  qv::StopSignalCloseWatch();
  EXPECT_EQ(events, (std::vector<std::string>{"box returned", "dialog returned", "end"}));
  EXPECT_EQ(boxAnswer, wxID_CANCEL);
  EXPECT_EQ(dialogAnswer, wxID_CANCEL);
}

// A context menu runs a loop of its own as well: it is closed, and returns,
// before the end.
TEST(SignalClose, AnOpenContextMenuIsClosedBeforeTheEnd) {
  std::vector<std::string> events;
  qv::StartSignalCloseWatch([&] {
    events.push_back("end");
    return true;
  });
  wxFrame frame(nullptr, wxID_ANY, "Window", wxPoint(40, 40), wxSize(300, 200));
  frame.Show();
  qvtest::PumpUntil([&] { return frame.IsShownOnScreen(); }, 2000);
  wxMenu menu;
  menu.Append(wxID_HIGHEST + 1, "One");
  // The signal comes while the menu is on the screen.
  frame.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    events.push_back("menu shown");
    qv::RequestSignalClose();
  });
  wxTheApp->CallAfter([&] {
    frame.PopupMenu(&menu, 20, 20);
    events.push_back("menu returned");
  });
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !events.empty() && events.back() == "end"; }, 10000))
      << events.size();
  qvtest::PumpEvents(500);
  qv::StopSignalCloseWatch();
  EXPECT_EQ(events, (std::vector<std::string>{"menu shown", "menu returned", "end"}));
}

// A box the end itself opens (a question of the window's close), and one
// the work the end waits for opens after it, are cancelled as those open
// before it; the end interrupted by a box runs again.
TEST(SignalClose, BoxesOpenedByTheEndAndAfterItAreCancelled) {
  std::vector<std::string> events;
  wxDialog later(nullptr, wxID_ANY, "Cancel plotting in progress?");
  int ends = 0;
  qv::StartSignalCloseWatch([&] {
    if (++ends == 1) {
      wxMessageDialog box(nullptr, "Save the changes?", "Question", wxYES_NO);
      const int answer = box.ShowModal();
      events.push_back(answer == wxID_CANCEL || answer == wxID_NO ? "box cancelled" : "box answered");
      // The work still running opens its own question after the end.
      wxTheApp->CallAfter([&] { events.push_back(later.ShowModal() == wxID_CANCEL ? "later cancelled" : "later"); });
    }
    events.push_back("end");
    return true;
  });
  qv::RequestSignalClose();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return ends >= 2; }, 10000)) << events.size();
  qvtest::PumpEvents(500);
  qv::StopSignalCloseWatch();
  EXPECT_EQ(events, (std::vector<std::string>{"box cancelled", "end", "later cancelled", "end"}));
}

// The signals themselves: a session end, a kill from the terminal and a
// terminal that went away each run the program's end instead of killing it.
TEST(SignalClose, EachEndingSignalRunsTheEnd) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    int ended = 0;
    qv::StartSignalCloseWatch([&] {
      ++ended;
      return true;
    });
    std::raise(signal);
    EXPECT_TRUE(qvtest::PumpUntil([&] { return ended == 1; }, 5000));
    qv::StopSignalCloseWatch();
  }
}

// A program that cannot close yet is asked again at the next look.
TEST(SignalClose, AnEndThatCannotCloseYetIsAskedAgain) {
  int asked = 0;
  qv::StartSignalCloseWatch([&] { return ++asked >= 2; });
  qv::RequestSignalClose();
  ASSERT_TRUE(qvtest::PumpUntil([&] { return asked >= 2; }, 5000));
  qvtest::PumpEvents(500);
  qv::StopSignalCloseWatch();
  EXPECT_EQ(asked, 2);
}

}  // namespace
