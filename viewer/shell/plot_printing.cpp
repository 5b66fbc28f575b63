#include "viewer/shell/plot_printing.h"

#include "common/print_backend.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/export_dialogs.h"
#include "viewer/shell/plot_pictures.h"

namespace qv::viewer {
namespace {

qv::PrintBackend* gPrinter = nullptr;

// The fields of the page set-up form.
enum PageSetupField { kLeftField, kRightField, kTopField, kBottomField, kMonochromeField, kDoublePenField };

std::string MarginText(double margin) { return NumberText(margin * 100); }

// Takes the margin fields that were edited and hold a number (a percentage
// outside 0..100 counts as 0) and checks the sums; the margins taken stay
// even when a sum keeps the form open. A field that still shows its margin
// was left alone: an OK on it keeps the program's own margins, which the
// print adapts to the paper and the plots.
bool ReadPageSetup(OptionsForm& form) {
  PrintSettings& print = Session().gPrint;
  double* margins[] = {&print.marginLeft, &print.marginRight, &print.marginTop, &print.marginBottom};
  for (int i = kLeftField; i <= kBottomField; ++i) {
    double value = 0;
    if (form.fields[i].text == MarginText(*margins[i]) || !ReadNumberText(form.fields[i].text, &value)) continue;
    *margins[i] = value < 0 || value > 100 ? 0.0 : value / 100;
    print.marginsSetByUser = true;
  }
  if (print.marginLeft + print.marginRight >= 1) {
    InfoBox("Invalid horizontal margins");
    form.focus = kLeftField;
    return false;
  }
  if (print.marginTop + print.marginBottom >= 1) {
    InfoBox("Invalid vertical margins");
    form.focus = kTopField;
    return false;
  }
  Session().gViewerConfig.printMonochrome = form.fields[kMonochromeField].checked ? 1 : 0;
  print.doublePenWidth = form.fields[kDoublePenField].checked;
  return true;
}

}  // namespace

qv::PrintBackend* SetPlotPrintBackend(qv::PrintBackend* backend) {
  qv::PrintBackend* previous = gPrinter;
  gPrinter = backend;
  return previous;
}

void ResetPageMargins() {
  PrintSettings& print = Session().gPrint;
  print.marginLeft = 0.05;
  print.marginRight = 0.02;
  print.marginTop = 0.05;
  print.marginBottom = 0.05;
  print.marginsSetByUser = false;
}

void InitPrinterDefaults() {
  PrintSettings& print = Session().gPrint;
  if (print.defaultsTaken) return;
  print.defaultsTaken = true;
  int orientation = 0;
  if (gPrinter) gPrinter->ReadDefaultPrinter(&orientation);
  // The paper of the settings, whatever the printer's own is.
  print.orientation = Session().gViewerConfig.printerPaperOrient == 1 ? 1 : 2;
  // Margins the page set-up took before the first print are the user's and
  // stay.
  if (!print.marginsSetByUser) ResetPageMargins();
}

void TakePrinterOrientation(int orientation) {
  PrintSettings& print = Session().gPrint;
  if (orientation != 1 && orientation != 2) return;
  if (orientation != print.orientation) ResetPageMargins();
  print.orientation = orientation;
}

int PrintPlots(void* owner) {
  InitPrinterDefaults();
  PrintSettings& print = Session().gPrint;
  if (!gPrinter) return 0;
  qv::PrintRequest request;
  request.documentName = kPlotPrintDocument;
  request.orientation = print.orientation;
  // The print dialog is part of the job: the paper it leaves sets the
  // margins before the page is rendered.
  bool started = false;
  auto start = [&print, &started](const qv::PrintDialogAnswer& answer) {
    started = true;
    TakePrinterOrientation(answer.orientation);
    if (!print.marginsSetByUser) {
      ResetPageMargins();
      // A few plots on upright paper take its upper part only.
      if (print.orientation == 1 && Plots().gGraphInfo.plotCount <= 4) print.marginBottom = 0.42;
    }
    RenderDevice& render = Plots().gRender;
    render.marginLeft = print.marginLeft;
    render.marginRight = print.marginRight;
    render.marginTop = print.marginTop;
    render.marginBottom = print.marginBottom;
    render.portrait = print.orientation == 1;
    render.doublePenWidth = print.doublePenWidth;
    render.printMonochrome = Session().gViewerConfig.printMonochrome != 0;
    Session().gPrintingActive = true;
  };
  const qv::PrintResult result =
      gPrinter->Print(owner, request, start, [](int, qv::DrawTarget* dc, int width, int height) {
        RenderPlots(*dc, {0, 0, width, height}, kDevicePrinter);
      });
  Session().gPrintingActive = false;
  if (started) RestorePlotScreen();
  if (result == qv::kPrintFailed) {
    ErrorBox(0, "Unable to start print job. Error=%d", static_cast<int>(result));
    return 0;
  }
  return result == qv::kPrinted ? 1 : 0;
}

void ShowPrinterSetup(void* owner) {
  InitPrinterDefaults();
  if (!gPrinter) return;
  const qv::PrintDialogAnswer answer = gPrinter->RunPrinterSetup(owner, Session().gPrint.orientation);
  if (answer.ok) TakePrinterOrientation(answer.orientation);
}

bool ShowPageSetupDialog() {
  const PrintSettings& print = Session().gPrint;
  OptionsForm form;
  form.title = "Page Setup/Print Options";
  for (const auto& [label, value] : {std::pair{"Left margin (%)", print.marginLeft},
                                     std::pair{"Right margin (%)", print.marginRight},
                                     std::pair{"Top margin (%)", print.marginTop},
                                     std::pair{"Bottom margin (%)", print.marginBottom}}) {
    OptionsField field;
    field.label = label;
    field.text = MarginText(value);
    form.fields.push_back(field);
  }
  OptionsField mono;
  mono.kind = OptionsField::kCheck;
  mono.label = "Monochrome";
  mono.checked = Session().gViewerConfig.printMonochrome != 0;
  form.fields.push_back(mono);
  OptionsField pen;
  pen.kind = OptionsField::kCheck;
  pen.label = "x2 line pen width";
  pen.checked = print.doublePenWidth;
  form.fields.push_back(pen);
  form.focus = kLeftField;
  form.accept = ReadPageSetup;
  return RunOptionsForm(form);
}

}  // namespace qv::viewer
