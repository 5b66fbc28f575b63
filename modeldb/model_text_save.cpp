#include "modeldb/model_text_save.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/write_failure.h"
#include "modeldb/browser_document.h"
#include "modeldb/browser_messages.h"

const char* const kModelSaveFilters =
    "SPICE Model Files (*.txt;*.mod;*.inc;*.sub)|*.txt;*.mod;*.inc;*.sub|"
    "Model Library Files (*.lib)|*.lib|"
    "SPICE Circuit Files (*.cir;*.ckt)|*.cir;*.ckt|"
    "Quorvane Misc. Commands Files (*.mis)|*.mis|"
    "Text Files (*.txt)|*.txt|"
    "All Files (*.*)|*";

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension with its dot; empty when the name has none.
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// The shown text as the file gets it: every line ended by CR LF, a last
// line without an end given one.
std::string FileText(const std::string& shown) {
  std::string out;
  out.reserve(shown.size() + shown.size() / 16 + 2);
  for (char c : shown) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  if (out.empty() || out.back() != '\n') out += "\r\n";
  return out;
}

// Writes the text as the file, or after what the file holds. The file is
// made beside the target and renamed over it, so a failed save leaves the
// old file as it was.
bool StoreText(const std::string& path, const std::string& text, bool append) {
  qv::FileReplacement out(path, qv::WriteSafety::Durable, qv::Folders::kMade);
  if (!out.open()) {
    mdb::ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot open file", path, out.FailureText()).c_str());
    return false;
  }
  if ((!append || out.KeepOldContents()) && out.Write(text) && out.Commit()) return true;
  mdb::ErrorBox(0, "%s", qv::WriteFailureMessage("Cannot write file", path, out.FailureText()).c_str());
  return false;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string SafeModelFileName(const std::string& modelName) {
  std::string name;
  for (unsigned char c : modelName) {
    const bool keep = std::isalnum(c) || c == '-' || c == '_' || c == '+' || c == '.';
    name += keep ? static_cast<char>(c) : '_';
  }
  if (name.empty() || name[0] == '.') name = "_" + name;
  return name;
}

void ComputeSavePath(SpiceLibDoc& doc) {
  if (doc.appendToFile) {
    doc.savePath = doc.rememberedName;
    return;
  }
  if (doc.modelName.empty()) return;
  std::string extension = ExtensionOf(NameOf(doc.rememberedName));
  if (doc.rememberedName.empty() || extension.empty()) extension = "." + doc.defaultExtension;
  const std::string name = SafeModelFileName(doc.modelName) + extension;
  doc.savePath = FolderOf(doc.rememberedName) + name;
  doc.rememberedName = doc.savePath;
}

bool SaveModelText(SpiceLibDoc& doc) {
  const std::string text = FileText(doc.shownText);
  if (!StoreText(doc.savePath, text, doc.appendToFile)) return false;
  doc.modified = false;
  return true;
}

namespace {

// What Save As changes of the document's names before it writes.
struct SaveNaming {
  std::string savePath, rememberedName, title, defaultExtension;
  bool appendToFile = false;
};

SaveNaming NamingOf(const SpiceLibDoc& doc) {
  return {doc.savePath, doc.rememberedName, doc.title, doc.defaultExtension, doc.appendToFile};
}

void Rename(SpiceLibDoc& doc, const SaveNaming& n) {
  doc.savePath = n.savePath;
  doc.rememberedName = n.rememberedName;
  doc.title = n.title;
  doc.defaultExtension = n.defaultExtension;
  doc.appendToFile = n.appendToFile;
}

}  // namespace

bool SaveModelAs(SpiceLibDoc& doc, const std::string& chosenPath, const ExistingFileQuestion& askExisting) {
  if (chosenPath.empty()) return false;
  // A save that fails leaves the document named as before: the caption
  // must not name a file that was never written.
  const SaveNaming before = NamingOf(doc);
  doc.savePath = chosenPath;
  doc.rememberedName = chosenPath;
  doc.title = NameOf(chosenPath);
  std::string extension = ExtensionOf(doc.title);
  if (!extension.empty()) {
    extension.erase(0, 1);
    doc.defaultExtension = extension;
  }
  const char* single[] = {"TXT", "MOD", "INC", "SUB"};
  doc.appendToFile = true;
  for (const char* e : single)
    if (strcasecmp(extension.c_str(), e) == 0) doc.appendToFile = false;
  if (FileExists(chosenPath) && askExisting) {
    switch (askExisting(chosenPath, doc.appendToFile)) {
      case ExistingFileAnswer::kReplace: doc.appendToFile = false; break;
      case ExistingFileAnswer::kAppend: doc.appendToFile = true; break;
      case ExistingFileAnswer::kCancel: return false;
    }
  }
  if (SaveModelText(doc)) return true;
  Rename(doc, before);
  return false;
}

bool SaveModifiedModel(SpiceLibDoc& doc) {
  if (!doc.modified || doc.modelName.empty()) return true;
  const int answer = mdb::AskBox(2, "Save model %s to file:\n%s?", doc.modelName.c_str(), doc.savePath.c_str());
  if (answer == 1) return SaveModelText(doc);
  return answer == 0;
}
