/*
 * Holds the program's document, view and session and the three pointers the accessors follow. The
 * scoped classes only re-point them and put the old values back, so nested scopes must end in
 * reverse order. Taking the document moves contents instead, leaving the pointer alone.
 */
#include "schematic/model/schematic_state.h"

namespace {

// The program's own objects; tests swap in fresh ones with ScopedSchematicState.
SchematicDocument gProgramDocument;
SchematicView gProgramView;
SchematicSession gProgramSession;

}  // namespace

namespace schematic_state_detail {
SchematicDocument* gDocument = &gProgramDocument;
SchematicView* gView = &gProgramView;
SchematicSession* gSession = &gProgramSession;
}  // namespace schematic_state_detail

using schematic_state_detail::gDocument;
using schematic_state_detail::gSession;
using schematic_state_detail::gView;

ScopedSchematicState::ScopedSchematicState()
    : document_(std::make_unique<SchematicDocument>()),
      view_(std::make_unique<SchematicView>()),
      session_(std::make_unique<SchematicSession>()),
      previous_document_(gDocument),
      previous_view_(gView),
      previous_session_(gSession) {
  gDocument = document_.get();
  gView = view_.get();
  gSession = session_.get();
}

// Runs before the members are destroyed, so the pointers have left the fresh objects by the time
// those are freed.
ScopedSchematicState::~ScopedSchematicState() {
  gDocument = previous_document_;
  gView = previous_view_;
  gSession = previous_session_;
}

std::unique_ptr<SchematicDocument> TakeOpenDocument() {
  auto taken = std::make_unique<SchematicDocument>(std::move(*gDocument));
  // Moving copies raw pointers and counts without clearing them; assigning a fresh document keeps
  // the list heads from being shared with the taken one.
  auto empty = std::make_unique<SchematicDocument>();
  *gDocument = std::move(*empty);
  return taken;
}

// Does not own the document, which must outlive this scope; view and session stay as they are.
ScopedCurrentDocument::ScopedCurrentDocument(SchematicDocument& document) : previous_(gDocument) {
  gDocument = &document;
}

ScopedCurrentDocument::~ScopedCurrentDocument() { gDocument = previous_; }
