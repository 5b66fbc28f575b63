// The type of a document file, from its first bytes.
#pragma once

#include <string>

#include "docbrowser/doc_file.h"

namespace qv::docbrowser {

// A type number (doc_types.h), or -1 when the file cannot be opened (error
// then says why). An empty file is typed by its extension.
int DetectDocumentType(const std::string& path, FileError& error);

}  // namespace qv::docbrowser
