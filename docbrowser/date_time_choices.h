// The texts the Date and Time dialog offers: one moment written in the
// user's short date formats, then the long ones, then the time formats,
// each text once.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace qv::docbrowser {

std::vector<std::string> DateTimeChoices(const std::tm& moment);

}  // namespace qv::docbrowser
