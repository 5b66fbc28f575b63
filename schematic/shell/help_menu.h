// The Help menu: the manuals, the support page, the examples, a support
// mail and the About box.
//
// Manuals open with the configured PDF view command, else with the
// desktop's handler (xdg-open); programs start with an argument list.
#pragma once

#include <functional>
#include <string>

// The Help commands 900-914 (F1 sends 901).
void HelpCommand(void* owner, int id);

// The manual of a Help command ("helpschematic.pdf", ...); null for an id
// that is not a manual.
const char* HelpManualName(int id);
// 0 when id is not a manual, 1 when the manual was opened, -1 when it could
// not be.
int OpenHelpManual(void* owner, int id);
// Opens folder + name with the desktop: 1, or -1 after a message.
int OpenShellLink(void* owner, const std::string& folder, const std::string& name);
void OpenExampleSchematic(void* owner);

// The support mail's address.
constexpr const char* kSupportMailAddress = "support@quorvane.example";
void ComposeSupportMail(void* owner);
// 1 when the mail program was started; 0 after the message that says where
// to mail, which also shows when no mail program takes the link later.
int OpenMailLink(const std::string& address, const std::string& subject, const std::string& body);

// What the About box shows.
struct AboutBoxText {
  std::string title = "About Quorvane Schematic";
  std::string version;  // "Quorvane Schematic Editor version 8.78c"
  std::string notice;
  std::string product;  // "Product: Quorvane 8.78c"
};
AboutBoxText MakeAboutBoxText();
// Shows the About box; the dialog's result, 0 when it cannot be shown.
using AboutBoxRunner = std::function<int(void* owner, const AboutBoxText& text)>;
AboutBoxRunner SetAboutBoxRunner(AboutBoxRunner runner);
int ShowAboutBox(void* owner);
