// The listing and the formatted document the browser's window tests open.
#pragma once

#include <string>

namespace qv::docbrowser {

inline const std::string kListing = std::string(QV_TEST_DATA_DIR) + "/docbrowser/diffamp_errors.OUT";
inline const std::string kFormatted = std::string(QV_TEST_DATA_DIR) + "/docbrowser/formatted.rtf";

}  // namespace qv::docbrowser
