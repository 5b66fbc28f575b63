// The editor's profile over the per-user configuration store of wx, which
// stands for the program's registry key.
#pragma once

#include <wx/config.h>

#include "texteditor/editor_profile.h"

namespace qv::texteditor {

class WxProfileStore : public ProfileStore {
 public:
  explicit WxProfileStore(wxConfigBase* config) : config_(config) {}
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const override;
  bool SetInt(const std::string& section, const std::string& key, int value) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override;

 private:
  wxConfigBase* config_;
};

// The store installed for the program, created on first use as
// <per-user configuration folder>/pelrot32.ini when none is installed.
wxConfigBase* EditorConfig();

}  // namespace qv::texteditor
