// The symbol editor: a working copy of a symbol with its name, description,
// value, reference prefix, SPICE device type, region (grown to fit the
// drawing when "Auto" is on), the draw commands as text lines, rotation,
// netlist template and pins, with the preview beside them. The caller's
// symbol changes only on OK.
#pragma once

#include "schematic/model/symbol_value.h"
#include "schematic/shell/setup_form.h"

enum SymbolEditControl {
  kSymEditName = 101,
  kSymEditDescription = 102,
  kSymEditCommands = 103,
  kSymEditTemplate = 104,
  kSymEditPins = 105,
  kSymEditPinCount = 106,
  kSymEditRotate = 107,
  kSymEditX1 = 108,
  kSymEditY1 = 109,
  kSymEditX2 = 110,
  kSymEditY2 = 111,
  kSymEditAuto = 112,
  kSymEditPreview = 113,
  kSymEditUpdate = 114,
  kSymEditPart = 115,
  kSymEditValue = 116,
  kSymEditPrefix = 117,
  kSymEditDevice = 118,
  kSymEditCode = 119,
};

// The box that holds what the symbol draws. It starts at start; with
// commands every drawn point widens it (reference and value labels with
// their text, charWidth and charHeight in schematic units), with pins every
// pin's connection point.
SchBox SymbolDrawExtent(const SymbolRecord& symbol, const SchBox& start, bool commands, bool pins, int charWidth,
                        int charHeight);
// The draw commands of a text of one command per line: every line that
// compiles, in order. An origin offset a line sets ends with the text.
int CompileCommandLines(const std::string& text, SymbolRecord* symbol);

class SymbolEditModel : public SetupDialogModel {
 public:
  SymbolEditModel(const SymbolRecord& symbol, const char* description, const char* title);
  ~SymbolEditModel() override;
  const FormLayout& Layout() const override { return layout_; }
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls& c) override;

  SymbolRecord* Work() { return work_.get(); }
  bool PinsEdited() const { return pinsEdited_; }

 private:
  void ShowFields(SetupControls& c);
  void ShowRegion(SetupControls& c);
  void ShowPreview(SetupControls& c);
  void ApplyEdits(SetupControls& c);
  void TogglePartValue(SetupControls& c);

  FormLayout layout_;
  SymbolValue work_;
  bool partFlag_ = false;
  bool pinsEdited_ = false;
  // The pin table holds the working copy's pins: false when it has more
  // than the pin editor takes, so its pins are left alone.
  bool pinTableLoaded_ = false;
  bool gSymbolRegionAuto = true;
};

// Edits symbol. description (64 characters, may be null) gives the
// description when it is not empty and receives the edited one. 0 when
// nothing changed (cancelled, empty name, invalid symbol, no dialog), 1 when
// the symbol was replaced by the edited copy, 2 when its pins were edited
// too.
int EditSymbolDialog(void* owner, SymbolRecord* symbol, char* description, const char* title);
