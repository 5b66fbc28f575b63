// One browser window per file, across processes: a browser about to open a
// file first asks the running browsers whether one of them shows it; the
// one that does comes to the front and the new process ends.
#pragma once

#include <string>

namespace qv::docbrowser {

// How long a running browser has to answer; a hung one counts as "not shown".
constexpr int kOpenRequestTimeoutMs = 500;

// The text of the request: the file's full, normalised path (symbolic links
// resolved where the file exists); empty for an empty name.
std::string OpenRequestText(const std::string& fileName);

// The receiving side: a browser claims the request when it shows a document
// whose path is the requested one. Paths are compared exactly: on this
// system two names that differ in case are two files.
bool ClaimsOpenRequest(const std::string& requestText, const std::string& activeDocumentPath);

// Sends the request to the running browsers; true when one claimed it (and
// has raised its window).
class OpenRequester {
 public:
  virtual ~OpenRequester() = default;
  virtual bool AskRunningBrowsers(const std::string& requestText, int timeoutMs) = 0;
};

bool IsDocumentOpenElsewhere(const std::string& fileName, OpenRequester& requester);

}  // namespace qv::docbrowser
