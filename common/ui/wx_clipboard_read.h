// Reading a format's data from the system clipboard without waiting on its
// owner: the request goes out, the windows go on painting (keys and clicks
// are held back), and a program that does not answer in time (stopped,
// hung) costs the wait, not the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The clipboard's data in the format of that name, in *bytes; false when
// its owner gave none within timeoutMs or offers no such data.
bool ReadClipboardFormat(const std::string& name, std::vector<std::uint8_t>* bytes, int timeoutMs = 2000);

}  // namespace qv
