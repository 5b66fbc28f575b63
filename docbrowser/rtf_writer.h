// Writes a rich document as RTF that the reader (and other word processors)
// reads back with the same look.
#pragma once

#include <string>

#include "docbrowser/rich_document.h"

namespace qv::docbrowser {

std::string WriteRtf(const RichDocument& document);

}  // namespace qv::docbrowser
