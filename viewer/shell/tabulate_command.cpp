/*
 * Runs one tabulation from the current data file: asks for a name through the given dialog
 * interface, reads the file as a listing and reports the points found.
 */
#include "viewer/shell/tabulate_command.h"

#include <cstdio>

#include "common/ascii_text.h"
#include "common/regular_file.h"
#include "viewer/data/tabulate.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

// The file is opened before the name is asked for, so an unreadable one brings up no dialog.
int TabulateCommand(TabulateNameUi& ui) {
  std::FILE* file = qv::OpenRegularStream(Data().gDataFileName, "r");
  if (!file) {
    ErrorBox(0, "Cannot open file %s", Data().gDataFileName.c_str());
    return -1;
  }
  std::string name = Data().gTabulate.lastCommandName;
  const int answer = ui.AskName(&name);
  int points = 0;
  if (answer < 0) {
    ShowDialogFailedBox();
    points = -1;
  } else if (answer > 0) {
    name = qv::Upper(name).substr(0, kTabulateNameChars);
    // Stored before the search, so the next dialog offers this name even when nothing matched.
    Data().gTabulate.lastCommandName = name;
    // The tabulation reads the listing being read; here that is the file.
    std::FILE* saved = Data().gListing;
    Data().gListing = file;
    DataVector* v = TabulateFromListing(file, nullptr, name, false);
    // Put back before the file is closed; otherwise the shared listing pointer would be left on a
    // closed stream.
    Data().gListing = saved;
    points = v ? v->points : 0;
    InfoBox("TABULATE %s: %d data points found", name.c_str(), points);
  }
  std::fclose(file);
  return points;
}

}  // namespace qv::viewer
