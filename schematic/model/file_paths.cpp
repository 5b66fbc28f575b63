/*
 * Splits, joins and compares file paths, and keeps the names that belong to the current schematic.
 * SetSchematicPath splits the full path, fills the path fields of the document from its folder and
 * title, moves the process to that folder and passes the new caption to the title listener. The
 * current directory is shared by the whole process, so relative names change meaning after
 * SetSchematicPath or ChangeToFolder. Results go through CopyText, which cuts what does not fit
 * and terminates it.
 */
#include "schematic/model/file_paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/find_file.h"
#include "common/regular_file.h"
#include "common/szdd.h"
#include "modeldb/model_selection_file.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/title_block.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramCaption = "Quorvane Schematic";

// The main window's caption: the program, then what it shows.
std::string CaptionOf(std::string_view shown) {
  std::string caption = kProgramCaption;
  caption += " - ";
  caption += shown;
  return caption;
}

// Longer paths show only the file name in the title bar.
constexpr std::size_t kLongTitlePath = 96;

std::string gWindowTitle = CaptionOf("(new)");
void (*gTitleListener)(const char*) = nullptr;
std::string gPreviousFolder;

void CopyText(std::string_view text, char* out, std::size_t outSize) {
  // A buffer of size 0 is left untouched, since there is no room even for the terminator.
  if (!out || outSize == 0) return;
  std::size_t n = text.size() < outSize - 1 ? text.size() : outSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Takes the size from the array itself, so the fields of the document passed to it must be real
// arrays and not pointers.
template <std::size_t N>
void CopyText(std::string_view text, char (&out)[N]) {
  CopyText(text, out, N);
}

// The parts of a path: folder (up to and including the last '/'), the file
// name, and its extension from the last point of the name on.
struct PathParts {
  std::string folder;
  std::string title;
  std::string extension;
};

// Joining folder, title and extension gives the path back: "/work/amp.v2.sch" splits into
// "/work/", "amp.v2" and ".sch".
PathParts SplitPath(std::string_view path) {
  PathParts parts;
  std::size_t slash = path.rfind('/');
  std::string_view name = path;
  if (slash != std::string_view::npos) {
    parts.folder = std::string(path.substr(0, slash + 1));
    name = path.substr(slash + 1);
  }
  std::size_t dot = name.rfind('.');
  // A point at the start of the name does not begin an extension, so ".profile" is all title.
  if (dot != std::string_view::npos && dot > 0) {
    parts.title = std::string(name.substr(0, dot));
    parts.extension = std::string(name.substr(dot));
  } else {
    parts.title = std::string(name);
  }
  return parts;
}

// Ends in a slash so that a file name can be appended directly. Empty when the current directory
// cannot be read, for example because it was removed.
std::string CurrentFolder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return std::string();
  std::string s = cwd.string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Works on the text of the path, so the file need not exist and symbolic links are not resolved.
// On failure the path comes back as it was given.
std::string AbsolutePath(std::string_view path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(std::string(path)), ec);
  if (ec) return std::string(path);
  return p.lexically_normal().string();
}

// The pointer handed to the listener belongs to gWindowTitle and is good until the next title is
// set, so a listener that needs the text longer must copy it.
void SetWindowTitle(std::string title) {
  gWindowTitle = std::move(title);
  if (gTitleListener) gTitleListener(gWindowTitle.c_str());
}

void ChangeToSchematicFolder() {
  if (Doc().gSchematicFolder[0] && chdir(Doc().gSchematicFolder) != 0) {
    // The folder may have gone; the names stay absolute, so nothing else breaks.
  }
}

}  // namespace

void ClearSchematicPaths() {
  // An empty first character is enough to make each name count as unset; the rest of the buffer
  // keeps its old bytes.
  for (char* p : {Doc().gSchematicFolder, Doc().gSchematicPath, Doc().gSchematicTitle, Doc().gNetlistPath, Doc().gMapPath, Doc().gBackupPath,
                  Doc().gCmdName, Doc().gSimSetupFilePath, Doc().gMisName, Doc().gAltName, Doc().gPpdName, Doc().gOutputPath, Doc().gLogPath}) {
    p[0] = '\0';
  }
}

bool HasHierarchyExtension(const char* path) {
  return path && qv::EqualsNoCase(SplitPath(path).extension, ".HSC");
}

// For "/work/amp.sch" the folder is "/work/" and the title "amp", which gives "/work/amp.CIR" with
// its folder and "amp.MIS" without one. The names are built from local strings, so they do not
// depend on the directory changes made on the way.
int SetSchematicPath(const char* path) {
  if (!path || !path[0]) {
    ClearSchematicPaths();
    SetWindowTitle(CaptionOf("(new)"));
    UpdateTitleFileField();
    // The folder was just emptied, so this leaves the current directory where it is.
    ChangeToSchematicFolder();
    return 0;
  }

  // The current directory moves to the schematic's folder below, so a
  // relative path would name another file afterwards.
  std::string full = path[0] == '/' ? std::string(path) : AbsolutePath(path);
  PathParts parts = SplitPath(full);
  CopyText(full, Doc().gSchematicPath);
  CopyText(parts.title, Doc().gSchematicTitle);

  // The folder can be empty when the path could not be made absolute; the name is then taken to
  // lie in the current directory.
  std::string folder = parts.folder.empty() ? CurrentFolder() : parts.folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  CopyText(folder, Doc().gSchematicFolder);
  ChangeToSchematicFolder();

  std::string base = folder + parts.title;
  CopyText(base + ".CIR", Doc().gNetlistPath);
  CopyText(base + ".MAP", Doc().gMapPath);
  CopyText(base + ".BAK", Doc().gBackupPath);
  CopyText(base + ".SIM", Doc().gSimSetupFilePath);
  CopyText(base + ".OUT", Doc().gOutputPath);
  CopyText(base + ".LOG", Doc().gLogPath);
  CopyText(base + ".RUNS", Doc().gRunsPath);
  CopyText(parts.title + ".MIS", Doc().gMisName);
  CopyText(parts.title + ".CMD", Doc().gCmdName);
  CopyText(parts.title + ".ALT", Doc().gAltName);
  CopyText(parts.title + ".PPD", Doc().gPpdName);

  if (full.size() >= kLongTitlePath) {
    SetWindowTitle(CaptionOf(parts.title + parts.extension));
  } else {
    SetWindowTitle(CaptionOf(full));
  }

  DeleteModelSelectionFile(Doc().gSchematicFolder);
  UpdateTitleFileField();
  ChangeToSchematicFolder();
  return HasHierarchyExtension(full.c_str()) ? 1 : 0;
}

const char* MainWindowTitle() { return gWindowTitle.c_str(); }

// Stores the listener without calling it. A title set earlier has to be fetched with
// MainWindowTitle.
void SetMainWindowTitleListener(void (*listener)(const char* title)) { gTitleListener = listener; }

int GetFullPath(const char* name, char* out, std::size_t outSize) {
  if (!name || !name[0]) {
    CopyText(name ? name : "", out, outSize);
    return 0;
  }
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  std::string full = ec ? std::string() : p.lexically_normal().string();
  // A path that would not fit counts as a failure, because a cut one would name another file.
  if (full.empty() || full.size() >= outSize) {
    CopyText(name, out, outSize);
    return 0;
  }
  CopyText(full, out, outSize);
  return 1;
}

void FileNameAndExtension(const char* path, char* out, std::size_t outSize) {
  PathParts parts = SplitPath(path ? path : "");
  CopyText(parts.title + parts.extension, out, outSize);
}

void SchematicFolderFileName(const char* path, char* out, std::size_t outSize) {
  PathParts parts = SplitPath(path ? path : "");
  CopyText(std::string(Doc().gSchematicFolder) + parts.title + parts.extension, out, outSize);
}

void ChangeFileExtension(char* path, const char* extension, std::size_t pathSize) {
  if (!path) return;
  // The new path is built as a separate string before it is copied, since path is both the source
  // and the target.
  CopyText(qv::ReplaceExtension(path, extension ? extension : ""), path, pathSize);
}

void ChangeFileName(char* path, const char* name, std::size_t pathSize) {
  if (!path) return;
  PathParts parts = SplitPath(path);
  CopyText(parts.folder + (name ? name : "") + parts.extension, path, pathSize);
}

int GetFileTitle(const char* path, char* out, std::size_t outSize) {
  PathParts parts = SplitPath(path ? path : "");
  CopyText(parts.title, out, outSize);
  // Reads back what was written, so the result is the length after a cut. It needs a real buffer
  // of at least one character.
  return static_cast<int>(std::strlen(out));
}

int MakeRelativeToSchematic(const char* path, char* out, std::size_t outSize) {
  if (!path || !path[0]) return 0;
  PathParts parts = SplitPath(path);
  std::string folder = parts.folder;
  if (!folder.empty()) {
    // "/a/b/../c/" and "/a/c/" are the same folder.
    folder = fs::path(folder).lexically_normal().string();
    // Normalising "x/../" gives "." without a slash, while gSchematicFolder is stored with one.
    if (folder.empty() || folder.back() != '/') folder += '/';
  }
  // Folder names differ by case on Linux file systems: compared exactly.
  if (!folder.empty() && Doc().gSchematicFolder[0] && folder == Doc().gSchematicFolder) {
    CopyText(parts.title + parts.extension, out, outSize);
    return 1;
  }
  CopyText(path, out, outSize);
  return 0;
}

// Opening the file is the test, so one that is there but may not be read gives 0. A directory is
// turned away before that.
int FileExists(const char* path) {
  if (!path || !path[0]) return 0;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return 0;
  std::FILE* f = qv::OpenRegularStream(path, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

int CopyFileExpanded(const char* source, const char* target) {
  if (!source || !target) return 0;
  return qv::CopyFileExpanding(source, target) == qv::ExpandCopyResult::Ok ? 1 : 0;
}

// Reads the tokens from the first on, each overwriting the one before it in out, which is why the
// last one remains when n is too large: for "run a b" and n = 5 the result is "b", and for the
// same text with a blank at its end it is empty. A quote may also open inside a token, so ab"c d"
// yields abc d. When n is below 1 the result is empty.
int GetNthToken(const char* text, int n, char* out, int max) {
  if (!out || max < 1) return 0;
  out[0] = '\0';
  if (!text) return 0;
  const char* p = text;
  int token = 0;
  while (token < n) {
    const char* before = p;
    while (*p == ' ') ++p;
    if (!*p) {
      // Past the last token: the last one stays, unless blanks ended the text.
      if (p != before) out[0] = '\0';
      break;
    }
    ++token;
    int len = 0;
    bool quoted = false;
    while (*p) {
      if (*p == '"') {
        ++p;
        if (quoted) break;  // the closing quote ends the token
        quoted = true;
        continue;
      }
      if (*p == ' ' && !quoted) break;
      // Characters that do not fit are dropped but still passed over, so the next token starts in
      // the right place.
      if (len < max - 1) out[len++] = *p;
      ++p;
    }
    out[len] = '\0';
  }
  // A line feed is not a separator above, so one left at the end of a command line is cut off
  // here.
  char* lf = std::strchr(out, '\n');
  if (lf) *lf = '\0';
  return static_cast<int>(std::strlen(out));
}

int ChangeToFolder(const char* folder) {
  if (!folder) return -1;
  // Has to be read before chdir, and is kept only once the change has succeeded, so a failed call
  // does not disturb the folder remembered earlier.
  std::string previous = CurrentFolder();
  if (chdir(folder) != 0) return -1;
  gPreviousFolder = previous;
  return 0;
}

// One folder is remembered, not a stack: after two calls of ChangeToFolder this returns to the
// folder before the second. The memory is not cleared, so a repeated call goes to the same place.
void RestorePreviousFolder() {
  if (!gPreviousFolder.empty() && chdir(gPreviousFolder.c_str()) != 0) {
    // The folder is gone; staying where we are is all that is left.
  }
}
