/*
 * Reads and writes the editor's settings through a wx configuration object. Without one, reads
 * give the caller's default and SetInt returns false. EditorConfig provides the object shared by
 * the whole program.
 */
#include "texteditor/ui/wx_profile_store.h"

#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "common/ui/wx_file_config.h"

namespace qv::texteditor {

namespace {

// Section "Font" and key "Size" give "/Font/Size"; the leading slash makes the path independent of
// the store's current group.
wxString Key(const std::string& section, const std::string& key) {
  return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
}

}  // namespace

int WxProfileStore::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
  if (!config_) return defaultValue;
  long value = defaultValue;
  return config_->Read(Key(section, key), &value, defaultValue) ? static_cast<int>(value) : defaultValue;
}

bool WxProfileStore::SetInt(const std::string& section, const std::string& key, int value) {
  return config_ && config_->Write(Key(section, key), static_cast<long>(value));
}

std::string WxProfileStore::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
  if (!config_) return defaultValue;
  wxString value;
  // A stored empty string counts as missing, so the caller gets the default.
  if (!config_->Read(Key(section, key), &value) || value.empty()) return defaultValue;
  return std::string(value.utf8_str());
}

wxConfigBase* EditorConfig() {
  // Passing false keeps wx from creating a default store of its own.
  if (wxConfigBase* config = wxConfigBase::Get(false)) return config;
  const std::string folder = SuiteUserConfigFolder();
  std::string file;
  if (!folder.empty() && MakeFolders(folder)) file = folder + "/pelrot32.ini";
  auto* config = new SuiteFileConfig(file);
  wxConfigBase::Set(config);
  return config;
}

}  // namespace qv::texteditor
