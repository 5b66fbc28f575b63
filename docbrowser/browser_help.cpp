/*
 * Builds the manual's path, checks that it names a regular file and hands it to the desktop, with
 * a warning box when a step fails.
 */
#include "docbrowser/browser_help.h"

#include <filesystem>
#include <system_error>

#include "common/suite_documents.h"
#include "common/program_start.h"
#include "docbrowser/browser_messages.h"

namespace qv::docbrowser {

std::string BrowserManualPath(const std::string& folder) { return SuiteDocumentPath(folder, kBrowserManualName); }

bool OpenBrowserHelp() {
  const std::string manual = BrowserManualPath(SuiteProgramFolder());
  std::error_code error;
  // The error_code overload does not throw: a lookup that fails yields false, so it ends in the
  // same box as a missing manual.
  if (!std::filesystem::is_regular_file(manual, error)) {
    BrowserMessage("Cannot find the help file:\n" + manual, BoxIcon::Warning);
    return false;
  }
  // Whether a viewer opens it is known once the desktop's handler ends.
  if (OpenWithDesktop(manual, [](const std::string& message) { BrowserMessage(message, BoxIcon::Warning); }))
    return true;
  BrowserMessage("Cannot open the help file:\n" + manual, BoxIcon::Warning);
  return false;
}

}  // namespace qv::docbrowser
