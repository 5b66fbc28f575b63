// What a reader does where reading a file meets the rest of the program.
//
// A listing carries "#" directives and plot requests, may turn out to hold
// no data (the user can then browse it), and may count error lines the
// user should see. The caller of a reader hands it these actions, so the
// readers know nothing of the plots or the main window.
#pragma once

#include <string>

namespace qv::viewer {

class DataReadActions {
 public:
  virtual ~DataReadActions() = default;
  // A "#" line of a listing, upper-cased and as written: 1 when it was a
  // directive (also when it was dropped as a duplicate), 0 otherwise.
  virtual int Directive(const char* upperLine, const char* line, int length) = 0;
  // A plot request written in the listing itself (the suite engine's
  // .WATCH lines), upper-cased and as written.
  virtual void AutoplotRequest(const char* upperLine, const char* line) = 0;
  // The user asked to see a listing that holds no data.
  virtual void BrowseListing(const std::string& path) = 0;
  // A listing with error lines was read: the user sees the counts.
  virtual void ListingHasErrors() = 0;
};

// The directives and plot requests go into the data store (directives.h,
// autoplot.h); nothing is browsed and no counts are shown. Tools read files
// with it as it is; the program adds the browser and the status dialog.
class StoreReadActions : public DataReadActions {
 public:
  int Directive(const char* upperLine, const char* line, int length) override;
  void AutoplotRequest(const char* upperLine, const char* line) override;
  void BrowseListing(const std::string&) override {}
  void ListingHasErrors() override {}
};

}  // namespace qv::viewer
