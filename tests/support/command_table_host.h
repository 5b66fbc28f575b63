// A program's command table walked headless over a fake host: each command
// run must reach the host with its own call, and every place of the
// program's menus and tool bar must name a command of the table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_table.h"

namespace qvtest {

// A command and the call its fake host records when it runs.
struct HostCall {
  int id;
  std::string call;
};

// Runs each command; calls, the fake host's record, must then hold its call
// alone.
inline void ExpectCommandsReachHost(const qv::CommandTable& table, std::vector<std::string>& calls,
                                    const std::vector<HostCall>& cases) {
  for (const HostCall& c : cases) {
    calls.clear();
    EXPECT_TRUE(table.Run(c.id)) << c.call;
    EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.id;
  }
}

// Every item of the layouts and every button of the tool bar is a command
// of the table.
inline void ExpectPlacesAreCommands(const qv::CommandTable& table, const std::vector<qv::MenuLayout>& layouts,
                                    const qv::ToolbarOrder& toolbar) {
  std::vector<int> ids;
  for (const qv::MenuLayout& layout : layouts)
    for (int id : qv::MenuIds(layout)) ids.push_back(id);
  for (int id : toolbar)
    if (id != 0) ids.push_back(id);
  for (int id : ids) EXPECT_NE(table.Find(id), nullptr) << id;
}

}  // namespace qvtest
