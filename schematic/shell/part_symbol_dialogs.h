// The small dialogs of the part-like symbols: I/O pin, power rail, ammeter
// and node label pin. The logic keeps the values between uses, checks what
// the user typed and turns the answer into the pending part; the program
// installs the windows that ask (tests install scripted ones).
#pragma once

#include <string>

// A name may hold no more than the schematic file keeps: names that turn
// into a part's value, and names that turn into its reference. Longer
// names would come back shortened after a reload and could merge.
constexpr int kMaxValueName = 31;
constexpr int kMaxReferenceName = 15;

struct IoPinValues {
  std::string name;
  int output = 0;  // 0 input (left), 1 output (right)
};
struct PowerRailValues {
  std::string name;
  std::string value;
  int negative = 0;
  bool edit = false;  // Edit Power Rail: polarity fixed, no voltage check
};
struct AmmeterValues {
  std::string name;
  int horizontal = 0;
  bool edit = false;
};
struct LabelPinValues {
  std::string name;
  int position = 0;  // 0 left, 1 right, 2 top, 3 bottom
  bool edit = false;
};

// The values the dialogs show next; they live until the program ends.
struct PartSymbolDialogValues {
  IoPinValues ioPin;
  PowerRailValues rail;
  AmmeterValues ammeter;
  LabelPinValues labelPin;
};
PartSymbolDialogValues& PartDialogValues();

// The windows of the four dialogs. Each shows its values (the edit flag
// picks the caption and disables the fixed radios), lets the user change
// them and answers 1 for OK (values changed in place), 0 for Cancel, -1
// when it cannot be shown. Before closing on OK a dialog asks its check
// below; a refusal keeps it open with the focus on the field named.
class PartSymbolDialogs {
 public:
  virtual ~PartSymbolDialogs() = default;
  virtual int AskIoPin(void* owner, IoPinValues* values) {
    (void)owner, (void)values;
    return 0;
  }
  virtual int AskPowerRail(void* owner, PowerRailValues* values) {
    (void)owner, (void)values;
    return 0;
  }
  virtual int AskAmmeter(void* owner, AmmeterValues* values) {
    (void)owner, (void)values;
    return 0;
  }
  virtual int AskLabelPin(void* owner, LabelPinValues* values) {
    (void)owner, (void)values;
    return 0;
  }
};
// Installs dialogs (not owned); null restores the default, which cancels.
PartSymbolDialogs* SetPartSymbolDialogs(PartSymbolDialogs* dialogs);

// The checks the dialogs make on OK: true to accept. A refusal has shown
// its message.
// A rail voltage must agree with the rails of the same name (letter case
// aside) of the current circuit on this page.
bool CheckPowerRailVoltage(const PowerRailValues& values);
// A label name holds no space.
bool CheckLabelPinName(const std::string& name);
// A name cut to what the file keeps.
std::string LimitName(const std::string& name, int limit);

// The dialogs as placement asks them: the pending part loaded from the
// answer; 1 when loaded, 0 when cancelled or failed.
int AskIoPin(void* owner);
int AskPowerRail(void* owner);
int AskAmmeter(void* owner);
int AskNodeLabelPin(void* owner);

// Edit > Attributes on the selected part: -1 when it is not of the kind
// (the next editor is tried), 0 cancelled or failed, 1 after OK.
int EditPowerRail(void* owner);
int EditAmmeter(void* owner);
int EditNodeLabelPin(void* owner);
