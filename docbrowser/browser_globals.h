// Process-wide state of the document browser, in one place with one reset
// for test fixtures.
#pragma once

#include <map>
#include <string>

#include "docbrowser/browser_options.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/text_converter.h"

namespace qv::docbrowser {

// The live type table (readable and writable change once, at the converter scan).
extern DocumentTypeEntry gDocumentTypeTable[kDocumentTypeRows];
// Whether FindConverterFiles has run.
extern bool gConverterScanDone;
// Installed converter libraries by upper-case file name.
extern std::map<std::string, ConverterFactory> gConverterLibraries;

// What the application object keeps between start-up and its documents.
struct BrowserAppState {
  bool firstError = false;   // command-line "error": the first opened document selects its first error
  bool forceText = false;    // command-line "t": open as text whatever the content
  bool forceOem = false;     // set only while File Open opens through the MS-DOS text filter
  int newDocType = 5;        // the type the next new document takes
};
extern BrowserAppState gBrowserApp;

// The options read at start-up and written at exit.
extern BrowserOptions gBrowserOptions;

// Puts every global above back to its initial value.
void ResetBrowserGlobals();

}  // namespace qv::docbrowser
