/*
 * Reduces a file name to one normalised path, so that the asking browser and the one answering can
 * match files by plain string comparison.
 */
#include "docbrowser/open_elsewhere.h"

#include <filesystem>
#include <system_error>

namespace qv::docbrowser {

std::string OpenRequestText(const std::string& fileName) {
  if (fileName.empty()) return std::string();
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(fileName, ec);
  // A step that fails keeps the path reached so far, so a non-empty name still gives a request.
  if (ec) p = fileName;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
  if (!ec) p = canonical;
  return p.lexically_normal().string();
}

bool ClaimsOpenRequest(const std::string& requestText, const std::string& activeDocumentPath) {
  if (requestText.empty() || activeDocumentPath.empty()) return false;
  // Only the document's path is normalised here; requestText must already come from
  // OpenRequestText.
  return OpenRequestText(activeDocumentPath) == requestText;
}

bool IsDocumentOpenElsewhere(const std::string& fileName, OpenRequester& requester) {
  std::string text = OpenRequestText(fileName);
  if (text.empty()) return false;
  return requester.AskRunningBrowsers(text, kOpenRequestTimeoutMs);
}

}  // namespace qv::docbrowser
