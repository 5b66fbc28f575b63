#include "common/ui/wx_file_config.h"

#include <memory>

#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include "common/atomic_file.h"

namespace qv {
namespace {

// The file's contents as the config's source; an empty stream when there
// is no file to read.
std::unique_ptr<wxInputStream> SettingsSource(const std::string& path) {
  const wxString name = wxString::FromUTF8(path);
  if (wxFileName::FileExists(name)) {
    auto in = std::make_unique<wxFileInputStream>(name);
    if (in->IsOk()) return in;
  }
  return std::make_unique<wxStringInputStream>(wxString());
}

}  // namespace

SuiteFileConfig::SuiteFileConfig(const std::string& path)
    : wxFileConfig(*SettingsSource(path)), path_(path) {}

bool SuiteFileConfig::Flush(bool) {
  if (path_.empty()) return false;
  wxStringOutputStream out;
  if (!Save(out)) return false;
  return WriteFileAtomically(path_, out.GetString().ToStdString(wxConvUTF8));
}

}  // namespace qv
