// Opening a file the user named, for reading.
//
// A name may point at a pipe, a device or a socket instead of a file: open
// on a pipe without a writer waits for good (no signal ends that wait, as
// the call is restarted), and a device such as /dev/zero never ends. Every
// read of a named file therefore opens it without waiting, looks at what it
// opened and goes on only with a regular file; the check is made on the
// descriptor itself, so nothing can be put in the file's place between the
// look and the read.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

namespace qv {

// The error number given for a name that is there but is no regular file
// (a directory, a pipe, a device, a socket).
inline constexpr int kNotRegularFile = EMEDIUMTYPE;

// Opens path for reading: a descriptor (close-on-exec) of a regular file, or
// -1 with errno set (kNotRegularFile for anything else that is there).
int OpenRegularFile(const std::string& path);

// The same as a stream; mode is one of fopen's reading modes ("r", "rb",
// "r+b"...: a mode with "+" opens for reading and writing). Null with errno
// set when path cannot be opened or is no regular file.
std::FILE* OpenRegularStream(const std::string& path, const char* mode = "rb");

// Why a file could not be opened or written, as a sentence for a message
// ("It is not a regular file." for kNotRegularFile, else the system's text).
std::string OpenFailureReason(int error);

}  // namespace qv
