// The suite bus in a program with windows: messages and requests from another
// process are handled on the GUI thread, inside the event loop.
#include "common/ui/wx_suite_bus.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include <wx/thread.h>

#include "tests/common/bus_peer_process.h"
#include "tests/support/gui_test_support.h"

namespace {

class WxSuiteBusTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qvbus-guitest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("QV_BUS_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    qv::StopWxSuiteBus();
    qvtest::PumpEvents(20);
    unsetenv("QV_BUS_DIR");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string dir_;
};

TEST_F(WxSuiteBusTest, BroadcastAndRequestAreHandledInTheEventLoop) {
  std::vector<qv::BusMessage> messages;
  bool messageOnGuiThread = false;
  bool requestOnGuiThread = false;
  ASSERT_TRUE(qv::StartWxSuiteBus(
      "mirvo32",
      [&](const qv::BusMessage& m) {
        messageOnGuiThread = wxIsMainThread();
        messages.push_back(m);
      },
      [&](const qv::BusMessage& m) -> std::optional<std::string> {
        requestOnGuiThread = wxIsMainThread();
        if (m.payload == "shown.out") return std::string("yes");
        return std::nullopt;
      }));

  std::string out;
  ASSERT_EQ(qvtest::RunQvbus({"broadcast", "--as", "galder32", "QVM_SIMULATION", "1"}, &out), 0) << out;
  EXPECT_EQ(out, "reached 1\n");
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !messages.empty(); }, 3000));
  EXPECT_TRUE(messageOnGuiThread);
  EXPECT_EQ(messages[0].name, qv::kMsgSimulation);
  EXPECT_EQ(messages[0].wParam, 1);
  EXPECT_EQ(messages[0].senderProgram, "galder32");

  // The asker waits while this program's event loop runs the handler.
  qvtest::BusPeerProcess asker;
  ASSERT_TRUE(asker.Start({"request", "mirvo32", "ShowsFile", "shown.out", "3000"}));
  asker.CloseInput();
  int code = -1;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return asker.HasExited(&code); }, 5000));
  asker.Wait(1000);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(asker.Output(), "answer yes\n");
  EXPECT_TRUE(requestOnGuiThread);
}

TEST_F(WxSuiteBusTest, BusyEventLoopCountsAsNoAnswer) {
  int handled = 0;
  ASSERT_TRUE(qv::StartWxSuiteBus(
      "falbrune", [](const qv::BusMessage&) {},
      [&](const qv::BusMessage&) -> std::optional<std::string> {
        ++handled;
        return std::string("yes");
      },
      300));
  // The event loop does not run while this waits: the listener gives up
  // after its bounded wait and the asker hears "no answer" long before its
  // own time-out.
  auto start = std::chrono::steady_clock::now();
  std::string out;
  EXPECT_EQ(qvtest::RunQvbus({"request", "falbrune", "ShowsFile", "x.out", "5000"}, &out), 1);
  EXPECT_EQ(out, "no answer\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));

  // Once stopped, a call still queued in the loop runs no handler.
  qv::StopWxSuiteBus();
  qvtest::PumpEvents(100);
  EXPECT_EQ(handled, 0);
}

}  // namespace
