// Whole reads and writes at a file position, without moving the file's
// offset: a signal or a short transfer only splits them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

bool ReadAllAt(int fd, void* data, std::size_t bytes, std::int64_t position);
bool WriteAllAt(int fd, const void* data, std::size_t bytes, std::int64_t position);

}  // namespace qv
