/*
 * Hands a listing's directive lines and plot requests to the directive dispatcher and the autoplot
 * parser, returning the dispatcher's answer unchanged.
 */
#include "viewer/data/data_read_actions.h"

#include "viewer/data/autoplot.h"
#include "viewer/data/directives.h"

namespace qv::viewer {

int StoreReadActions::Directive(const char* upperLine, const char* line, int length) {
  return DispatchDirective(upperLine, line, length);
}

void StoreReadActions::AutoplotRequest(const char* upperLine, const char* line) {
  ParseAutoplotStatement(upperLine, line);
}

}  // namespace qv::viewer
