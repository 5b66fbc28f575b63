/*
 * Defines the browser's shared state and restores it as a whole, so a global added here needs a
 * line in the reset too.
 */
#include "docbrowser/browser_globals.h"

#include <algorithm>

namespace qv::docbrowser {

// An array can't be initialized from another array, hence the row by row copy.
DocumentTypeEntry gDocumentTypeTable[kDocumentTypeRows] = {
    kInitialDocumentTypeTable[0], kInitialDocumentTypeTable[1], kInitialDocumentTypeTable[2],
    kInitialDocumentTypeTable[3], kInitialDocumentTypeTable[4], kInitialDocumentTypeTable[5],
    kInitialDocumentTypeTable[6], kInitialDocumentTypeTable[7], kInitialDocumentTypeTable[8],
    kInitialDocumentTypeTable[9], kInitialDocumentTypeTable[10], kInitialDocumentTypeTable[11]};
bool gConverterScanDone = false;
std::map<std::string, ConverterFactory> gConverterLibraries;
BrowserAppState gBrowserApp;
BrowserOptions gBrowserOptions = DefaultBrowserOptions();

void ResetBrowserGlobals() {
  std::copy(std::begin(kInitialDocumentTypeTable), std::end(kInitialDocumentTypeTable),
            std::begin(gDocumentTypeTable));
  // Cleared together with the table, because the scan's changes to the rows have just been
  // overwritten.
  gConverterScanDone = false;
  gConverterLibraries.clear();
  gBrowserApp = BrowserAppState{};
  gBrowserOptions = DefaultBrowserOptions();
}

}  // namespace qv::docbrowser
