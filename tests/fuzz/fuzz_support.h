// What the fuzz harnesses share: a private folder for the files they hand to
// the readers (readers take paths), and the load of one viewer data file in
// a fresh viewer state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "viewer/data/data_file_kind.h"

namespace qvfuzz {

// The harness process's own temporary folder (made at the first call,
// removed at exit).
const std::string& FuzzFolder();

// Writes the bytes to name in FuzzFolder(); the file's path.
std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Loads the bytes as a data file called name, of the given kind, into a
// fresh viewer state with scripted message boxes, and lets go of all of it.
void LoadViewerDataFile(const std::string& name, qv::viewer::DataFileKind kind, const std::uint8_t* data,
                        std::size_t size);

// Runs read in a fresh viewer state with scripted message boxes whose plots
// show a small transient (TIME, V(IN), V(OUT) in two plots), and lets go of
// all of it.
void WithPlotsShown(const std::function<void()>& read);

}  // namespace qvfuzz
