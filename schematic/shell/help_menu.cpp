/*
 * Carries out the Help commands. HelpCommand offers each id to OpenHelpManual first and goes on to
 * the About box, the support page, the examples or the support mail when it is no manual.
 * Documents are located by SuiteDocumentPath and opened by a configured viewer or the desktop's
 * handler, with failures told in message boxes. The About dialog itself is a function kept in
 * gAboutBoxRunner, which has to be installed before ShowAboutBox can show anything.
 */
#include "schematic/shell/help_menu.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "common/examples_folder.h"
#include "common/find_file.h"
#include "common/mail_link.h"
#include "common/program_start.h"
#include "common/suite_documents.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/program_version.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"

namespace {

// Empty until SetAboutBoxRunner is called; ShowAboutBox then reports a failed dialog and returns
// 0.
AboutBoxRunner gAboutBoxRunner;

// The manuals' names differ in case between the programs: found ignoring
// it, beside the programs or in the installed suite's documents.
std::string FolderPath(const std::string& folder, const std::string& name) { return qv::SuiteDocumentPath(folder, name); }

std::string ProgramVersionText() {
  // Room for 15 characters and the terminator. Trailing blanks are cut below, since the text goes
  // into the middle of longer ones.
  char version[16] = {};
  GetProgramVersion(version);
  std::string text = version;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

namespace {

// Whether some program opens it is known only once the desktop's handler
// ends: a failure then says which command failed and why.
bool OpenOnDesktop(const std::string& path) {
  // The message is passed as an argument of "%s", so a percent sign in a path is not read as a
  // format.
  return qv::OpenWithDesktop(path, [](const std::string& message) { ErrorBox(0, "%s", message.c_str()); });
}

}  // namespace

const char* HelpManualName(int id) {
  switch (id) {
    case kCmdHelpEditor: return "helpschematic.pdf";
    case kCmdHelpReference: return "simref.pdf";
    case kCmdHelpGuide: return "UsersGuide.pdf";
    case kCmdHelpPostProcessor: return "helporlenta.pdf";
    default: return nullptr;
  }
}

int OpenHelpManual(void*, int id) {
  const char* name = HelpManualName(id);
  // The 0 tells HelpCommand to try its other commands.
  if (!name) return 0;
  const std::string path = FolderPath(Session().gProgramFolder, name);
  const std::string viewer = Session().gPdfViewCommand;
  if (!viewer.empty()) {
    // The path is an argument of its own, so blanks in it need no quotes; the quotes below are for
    // the message. When the viewer fails, the desktop's handler is tried next.
    if (qv::StartCommandText(viewer, {path})) return 1;
    WarningBox("PDF view command failed:\n%s %s", viewer.c_str(), ("\"" + path + "\"").c_str());
  }
  // A missing manual goes straight to the message, without starting a handler.
  if (std::filesystem::is_regular_file(path) && OpenOnDesktop(path)) return 1;
  ErrorBox(0, "Command: %s failed.\n\nPDF Adobe Reader must be installed to access help manuals", path.c_str());
  return -1;
}

int OpenShellLink(void*, const std::string& folder, const std::string& name) {
  // Cut to 1023 characters; the check and the message both use the cut form.
  const std::string link = FolderPath(folder, name).substr(0, 1023);
  if (std::filesystem::exists(link) && OpenOnDesktop(link)) return 1;
  ErrorBox(0, "Cannot open default system browser for link:\n\n%s", link.c_str());
  return -1;
}

void OpenExampleSchematic(void* owner) {
  // A result of -1 stops here, before the dialog, and the document stays open.
  if (ConfirmSaveChanges(owner) == -1) return;
  FileDialogRequest request;
  request.title = "Open Example Schematic File";
  // The setting names a folder, with or without the trailing slash; the
  // dialog starts in it, not in its parent.
  // Without the setting, the examples that came with the suite.
  request.initialPath = Session().gExamplesFolder[0] ? std::string(Session().gExamplesFolder)
                                                     : qv::SuiteExamplesFolder(Session().gProgramFolder);
  // An empty path stays empty: a slash added to it would name the root folder.
  if (!request.initialPath.empty() && request.initialPath.back() != '/') request.initialPath += '/';
  request.filters = {{"Schematic files(*.sch)", "*.sch"}};
  request.defaultExtension = "SCH";
  request.fileMustExist = true;
  request.pathMustExist = true;
  const SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, false);
  if (choice.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", choice.errorCode);
    return;
  }
  if (choice.outcome != FileDialogResult::kChosen) return;
  // Runs while the old document is still the current one, before OpenSchematicPath replaces it.
  AddRecentFile();
  if (OpenSchematicPath(choice.path.c_str(), 0) == 1) RestartAutoSaveTimer(owner);
}

int OpenMailLink(const std::string& address, const std::string& subject, const std::string& body) {
  // The address is captured by value because the message can be needed after this function has
  // returned.
  return qv::OpenMailtoLink(qv::MailtoLink(address, subject, body), [address] {
           InfoBox("Error opening system default email client program.\n\nPlease email the message manually to\n\n%s",
                   address.c_str());
         })
             ? 1
             : 0;
}

void ComposeSupportMail(void*) {
  const std::string body = "Quorvane Schematic Editor " + ProgramVersionText() + "\nProblem/issue:\n\n";
  OpenMailLink(kSupportMailAddress, "Quorvane Support Request", body);
}

AboutBoxText MakeAboutBoxText() {
  AboutBoxText text;
  const std::string version = ProgramVersionText();
  text.version = "Quorvane Schematic Editor version " + version;
  text.notice = "Schematic capture for circuit simulation with ngspice.";
  text.product = "Product: Quorvane " + version;
  return text;
}

AboutBoxRunner SetAboutBoxRunner(AboutBoxRunner runner) {
  // The former runner is handed back, so a caller can install its own for a while and then restore
  // it.
  AboutBoxRunner previous = std::move(gAboutBoxRunner);
  gAboutBoxRunner = std::move(runner);
  return previous;
}

int ShowAboutBox(void* owner) {
  if (!gAboutBoxRunner) {
    ShowDialogFailedBox();
    return 0;
  }
  return gAboutBoxRunner(owner, MakeAboutBoxText());
}

void HelpCommand(void* owner, int id) {
  // Stops on -1 as well: a manual that failed to open has already shown its message.
  if (OpenHelpManual(owner, id) != 0) return;
  switch (id) {
    case kCmdAbout: ShowAboutBox(owner); break;
    case kCmdHelpSupport: OpenShellLink(owner, Session().gProgramFolder, "support.htm"); break;
    case kCmdHelpExamples: OpenExampleSchematic(owner); break;
    case kCmdHelpEmail: ComposeSupportMail(owner); break;
    default: break;
  }
}
