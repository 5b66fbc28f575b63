// Number-field dialogs for tests: boxes kept as texts, and a dialog UI that
// types the texts a test gives and presses OK once (or cancels).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "viewer/plot/number_fields_dialog.h"

namespace qv::viewer::testing {

class FakeFields : public FieldDialog {
 public:
  void SetFieldText(int id, const std::string& text) override {
    text_[id] = text;
    modified_[id] = false;
  }
  std::string GetFieldText(int id, int maxChars) override { return text_[id].substr(0, maxChars); }
  bool IsFieldModified(int id) override { return modified_[id]; }
  void SetFieldModified(int id, bool modified) override { modified_[id] = modified; }
  void Type(int id, const std::string& text) {
    text_[id] = text;
    modified_[id] = true;
  }
  std::map<int, std::string> text_;
  std::map<int, bool> modified_;
};

class ScriptedNumberFieldsUi : public NumberFieldsUi {
 public:
  ScriptedNumberFieldsUi() : previous_(SetNumberFieldsUi(this)) {}
  ~ScriptedNumberFieldsUi() override { SetNumberFieldsUi(previous_); }

  // Shows the dialog, types, presses OK: true when its check let it close.
  bool RunNumberFields(NumberFieldsDialog& dialog) override {
    titles.push_back(dialog.title);
    if (cancel) return false;
    dialog.ShowAll(fields);
    shown = fields.text_;
    for (const auto& [id, text] : typed) fields.Type(id, text);
    return dialog.accept(dialog, fields);
  }

  bool cancel = false;
  std::map<int, std::string> typed;
  std::map<int, std::string> shown;
  std::vector<std::string> titles;
  FakeFields fields;

 private:
  NumberFieldsUi* previous_;
};

}  // namespace qv::viewer::testing
