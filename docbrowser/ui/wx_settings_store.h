// The per-user store of the browser's options: a wxFileConfig in the user's
// configuration folder (written through the suite's one write path),
// standing for the registry key the options have always lived under.
#pragma once

#include <memory>
#include <string>

#include "common/ui/wx_file_config.h"
#include "docbrowser/browser_options.h"

namespace qv::docbrowser {

// $XDG_CONFIG_HOME/quorvane/falbrune.conf (~/.config when unset).
std::string BrowserSettingsPath();

class WxSettingsStore : public SettingsStore {
 public:
  explicit WxSettingsStore(const std::string& path = BrowserSettingsPath());
  ~WxSettingsStore() override;

  bool ReadInt(const std::string& section, const std::string& key, int& value) override;
  void WriteInt(const std::string& section, const std::string& key, int value) override;
  bool ReadBytes(const std::string& section, const std::string& key, std::vector<std::uint8_t>& value) override;
  void WriteBytes(const std::string& section, const std::string& key, const std::vector<std::uint8_t>& value) override;
  void Flush() override;
  // The config itself, for the toolkit's own lists (recent files).
  wxFileConfig& config() { return *config_; }

 private:
  std::unique_ptr<SuiteFileConfig> config_;
};

}  // namespace qv::docbrowser
