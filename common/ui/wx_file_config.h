// A wxFileConfig over a settings file of the suite. wx's own file config
// saves its file a way of its own; this one reads the file once at creation
// and writes it whole through the suite's one write path
// (common/atomic_file.h) at Flush, so the settings file is replaced like
// every other file the programs write.
#pragma once

#include <string>

#include <wx/fileconf.h>

namespace qv {

class SuiteFileConfig : public wxFileConfig {
 public:
  // An empty config when the file cannot be read.
  explicit SuiteFileConfig(const std::string& path);
  bool Flush(bool currentOnly = false) override;

 private:
  std::string path_;
};

}  // namespace qv
