#include "docbrowser/ui/wx_settings_store.h"

#include <cstdlib>

#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include "common/atomic_file.h"

namespace qv::docbrowser {
namespace {

wxString Key(const std::string& section, const std::string& key) {
  return "/" + wxString::FromUTF8(section) + "/" + wxString::FromUTF8(key);
}

}  // namespace

std::string BrowserSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/quorvane/falbrune.conf";
}

WxSettingsStore::WxSettingsStore(const std::string& path) : path_(path) {
  // Read from the file ourselves: the config then never writes on its own,
  // and Flush replaces the file in one step.
  wxFileInputStream* in = nullptr;
  if (wxFileName::FileExists(wxString::FromUTF8(path))) in = new wxFileInputStream(wxString::FromUTF8(path));
  if (in && in->IsOk()) {
    config_ = std::make_unique<wxFileConfig>(*in);
  } else {
    config_ = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0);
  }
  delete in;
}

WxSettingsStore::~WxSettingsStore() = default;

bool WxSettingsStore::ReadInt(const std::string& section, const std::string& key, int& value) {
  long v = 0;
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
  wxMemoryBuffer buffer;
  buffer.AppendData(value.data(), value.size());
  config_->Write(Key(section, key), buffer);
}

void WxSettingsStore::Flush() {
  wxStringOutputStream out;
  config_->Save(out);
  std::string text = out.GetString().ToStdString(wxConvUTF8);
  qv::WriteFileAtomically(path_, text);
}

}  // namespace qv::docbrowser
