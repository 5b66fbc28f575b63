// Find Next Error (F9) and Find Next Warning (F10) over a simulator output
// listing, and the jump to the first error after loading.
#pragma once

#include <string>

namespace qv::docbrowser {

extern const char* const kErrorMarker;         // "*ERROR*: "
extern const char* const kWarningMarker;       // "WARNING: "
extern const char* const kMsgNoMoreErrors;     // "No more error messages found"
extern const char* const kMsgNoMoreWarnings;   // "No more warning messages found"

// What the search needs of a view. Positions are the view's own (characters
// or bytes); the markers are plain ASCII either way.
class SearchView {
 public:
  virtual ~SearchView() = default;
  virtual long SelectionStart() const = 0;
  virtual long SelectionEnd() const = 0;
  // Selects and shows the range; start == end puts the caret there.
  virtual void SetSelection(long start, long end) = 0;
  // The first case-sensitive match of text at or after from, -1 when none.
  virtual long FindForward(const std::string& text, long from) = 0;
};

// The two searches of one view. Each keeps its own flag: true while it has
// found a line since it last started from the top. Both go on from the
// current selection, so an F10 between two F9s moves the F9 start too.
class MessageSearch {
 public:
  bool FindNextError(SearchView& view);
  bool FindNextWarning(SearchView& view);
  // After loading with the command-line "error" flag: selects the first
  // error line, silently when there is none.
  bool SelectFirstError(SearchView& view);

  bool errorFlag() const { return errorFlag_; }
  bool warningFlag() const { return warningFlag_; }

 private:
  bool FindNext(SearchView& view, const char* marker, bool& flag, const char* missText);

  bool errorFlag_ = false;
  bool warningFlag_ = false;
};

}  // namespace qv::docbrowser
