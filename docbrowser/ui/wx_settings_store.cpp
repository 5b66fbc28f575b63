/*
 * Keeps options as entries of a config file, each addressed by section and key, and works out
 * where that file lives for the current user. Reads report a missing entry by returning false, and
 * byte arrays pass through wxMemoryBuffer.
 */
#include "docbrowser/ui/wx_settings_store.h"

#include <cstdlib>

namespace qv::docbrowser {
namespace {

// The leading slash makes the path absolute, so a current path set through config() does not shift
// the entries.
wxString Key(const std::string& section, const std::string& key) {
  return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
}

}  // namespace

std::string BrowserSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative or empty value is ignored in favour of HOME; without HOME the path starts at the
  // working directory, as ./.config.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/quorvane/falbrune.conf";
}

WxSettingsStore::WxSettingsStore(const std::string& path) : config_(std::make_unique<SuiteFileConfig>(path)) {}

WxSettingsStore::~WxSettingsStore() = default;

bool WxSettingsStore::ReadInt(const std::string& section, const std::string& key, int& value) {
  long v = 0;
  // On failure value stays untouched, so a default the caller put there survives.
  if (!config_->Read(Key(section, key), &v)) return false;
  value = static_cast<int>(v);
  return true;
}

void WxSettingsStore::WriteInt(const std::string& section, const std::string& key, int value) {
  config_->Write(Key(section, key), static_cast<long>(value));
}

bool WxSettingsStore::ReadBytes(const std::string& section, const std::string& key,
                                std::vector<std::uint8_t>& value) {
  wxMemoryBuffer buffer;
  if (!config_->Read(Key(section, key), &buffer)) return false;
  const auto* p = static_cast<const std::uint8_t*>(buffer.GetData());
  value.assign(p, p + buffer.GetDataLen());
  return true;
}

void WxSettingsStore::WriteBytes(const std::string& section, const std::string& key,
                                 const std::vector<std::uint8_t>& value) {
  // wxConfig stores a memory buffer as base64 text, which lets arbitrary bytes live in a text
  // file.
  wxMemoryBuffer buffer;
  buffer.AppendData(value.data(), value.size());
  config_->Write(Key(section, key), buffer);
}

void WxSettingsStore::Flush() { config_->Flush(); }

}  // namespace qv::docbrowser
