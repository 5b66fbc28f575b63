// File helpers of the viewer: arrays of doubles, counted strings, paths and
// the expanded copy of a data file.
#pragma once

#include <cstdio>
#include <string>

namespace qv::viewer {

// n little-endian 8-byte doubles; n, or 0 when the transfer fails.
int ReadDoubles(double* buffer, int n, std::FILE* stream);
int WriteDoubles(const double* buffer, int n, std::FILE* stream);

// The viewer's counted string: int32 length L, then, when L > 0, the text
// and its NUL. Returns -1 on a read error; L itself when it is not above 0
// (nothing more is read, text empty); 0 when L exceeds max (the text is
// left unread, the stream stays inside the record); else L.
int ReadCountedString(std::FILE* stream, std::string* text, int max);
// Writes length 0 for an empty text. 1 when written, 0 on a write error.
int WriteCountedString(std::FILE* stream, const std::string& text);

// Replaces the extension of the path's file name in place (folder and base
// name kept); extension with or without its dot.
void ChangeFileExtension(std::string* path, const std::string& extension);

// Paths are held in 260-character buffers.
constexpr std::size_t kMaxViewerPath = 260;
// The absolute path of a file name; when it cannot be made (or is too long)
// the name is copied unchanged and 0 returned, else 1.
int MakeFullPath(const std::string& name, std::string* path);

// Copies a file, expanding it when it was compressed with the classic
// compress tool; 1 on success, 0 when either file cannot be opened or the
// copy fails.
int CopyFileExpanded(const std::string& source, const std::string& destination);

}  // namespace qv::viewer
