// The toolkit's print dialog driven with the display's keyboard and mouse
// as a user drives it: File > Print (Ctrl+P), "Print to File" chosen, the
// file named in the file chooser, Print pressed; and the PDF it writes.
#pragma once

#include <string>

namespace qvtest {

// The toolkit's dialogs by their titles.
extern const char* const kPrintDialogTitle;
extern const char* const kPrintFileChooserTitle;

// Ctrl+P in the program's window: the print dialog, or "". A program that
// has just shown its window may not take keys yet: Ctrl+P is pressed again
// until the dialog comes.
std::string OpenPrintDialog(const std::string& window);
// In the print dialog: the first printer of the list ("Print to File", the
// one printer of a machine without a print service) clicked, and the file
// it writes named in the file chooser that its File button opens. The
// places are those of the toolkit's dialog in its default theme. A dialog
// just shown may not list its printers yet: the clicks are given again
// until the file chooser comes.
bool PrintToFile(const std::string& dialog, const std::string& path);
// "All Pages", then "Print" (Alt+A, Alt+P), typed once the dialog has the
// keyboard again: just back from its file chooser it may not have it yet,
// and a dialog still asking its printer for details takes no Print. While
// the dialog stays the keys are typed again, a few times; never while a
// question of the dialog stands over it, so they reach no other window.
// True when the dialog went away.
bool PrintAllPages(const std::string& dialog);
// The pages of a PDF as pdfinfo counts them; 0 when it cannot read it.
// folder takes the decoder's output.
int PdfPages(const std::string& pdf, const std::string& folder);
// Waits until the program wrote the whole PDF: its pages, or 0.
int WaitForPdf(const std::string& pdf, const std::string& folder);

}  // namespace qvtest
