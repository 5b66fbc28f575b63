// The options in the per-user config file: written at exit, read at start.
#include <gtest/gtest.h>

#include "docbrowser/browser_options.h"
#include "docbrowser/ui/wx_settings_store.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

// Options written through one store must come back equal through a second one that shares only the
// file with it.
TEST(BrowserSettingsStoreTest, OptionsSurviveTheConfigFile) {
  TempFolder folder;
  std::string path = folder.File("cfg/quorvane/falbrune.conf");
  BrowserOptions o = DefaultBrowserOptions();
  o.units = 2;
  o.wordSel = 0;
  o.frameRect = {12, 34, 612, 534};
  o.pageMargins = {1440, 720, 1440, 720};
  o.docTypes[kOptRtf].primary = {{kToolBarId, false}, {kStatusBarId, true}};
  o.docTypes[kOptText].wrap = kWrapToWindow;
  {
    // The block ends this store before the file is looked at, so the checks below see what reached
    // the disk.
    WxSettingsStore store(path);
    WriteRegistryOptions(store, o);
  }
  std::string text = ReadFileBytes(path);
  EXPECT_NE(text.find("[Options]"), std::string::npos);
  EXPECT_NE(text.find("Units=2"), std::string::npos);
  EXPECT_NE(text.find("[RTF]"), std::string::npos);

  WxSettingsStore again(path);
  // Starting from the defaults, back can equal o only if the values changed above are read from
  // the file.
  BrowserOptions back = DefaultBrowserOptions();
  ReadRegistryOptions(again, back, 1600, 1200);
  EXPECT_EQ(back, o);

  // With this variable set to the cfg folder, the default path must be the very file written
  // above.
  setenv("XDG_CONFIG_HOME", folder.File("cfg").c_str(), 1);
  EXPECT_EQ(BrowserSettingsPath(), path);
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace qv::docbrowser
