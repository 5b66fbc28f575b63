// The symbol's code: a symbol shown as its library text in one editable
// field and read back from the edited text. The text goes through a
// temporary one-symbol file beside the schematic (else beside the program),
// unique to this editing and replaced in one rename when it is rewritten,
// so that nothing else's file is touched and a failed write leaves the last
// good text.
#pragma once

#include <string>

#include "schematic/model/symbol_records.h"
#include "schematic/shell/setup_form.h"

constexpr int kSymCodeText = 101;

// The entry's text of a one-symbol file: from its first line beginning
// with "[" to its ".END" line (any case), one "\n" after each line and one
// more at the end. Empty when the file cannot be read.
std::string ReadSymbolCodeText(const std::string& path, bool* readable);
// Rewrites path with the text (each line, then one empty line), replacing
// it whole: 1 written, 0 when the file cannot be created, -1 when it could
// not be written whole (path unchanged in both); reason (when given) then
// says why.
int WriteSymbolCodeText(const std::string& path, const std::string& text, std::string* reason = nullptr);
// A new, empty, uniquely named "temp$ed$qvnet32…sym" file in folder; empty
// when none could be made.
std::string MakeSymbolCodeTempFile(const std::string& folder);

class SymbolCodeModel : public SetupDialogModel {
 public:
  explicit SymbolCodeModel(std::string path) : path_(std::move(path)) {}
  const FormLayout& Layout() const override;
  void Open(SetupControls& c) override;
  bool Ok(SetupControls& c) override;
  bool Saved() const { return saved_; }

 private:
  std::string path_;
  bool saved_ = false;
};

// Edits the symbol as library text: 1 after Save (the symbol replaced by the
// edited text when it was changed), 0 after Cancel or on failure (the symbol
// as it was).
int EditSymbolCodeDialog(void* owner, SymbolRecord* symbol);
