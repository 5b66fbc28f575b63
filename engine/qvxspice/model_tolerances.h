// Tolerances of model parameters: ".MODEL RLOAD RES (R=1 DEV=5%)",
// ".MODEL QN NPN (BF=100 DEV/GAUSS=10% LOT=5)".
//
// A DEV or LOT tolerance follows the parameter it varies: DEV for each
// device of the model, LOT for all of them together; "/UNIFORM" (the
// default) or "/GAUSS" names the distribution; a value with "%" is relative
// to the nominal value. ngspice knows none of this, so the tolerances
// leave the model statement it reads and Monte Carlo and worst case runs
// apply them (run_series.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"

namespace qv {

struct ModelStatementTranslation {
  bool changed = false;
  std::string statement;  // the .MODEL statement without its tolerances, when changed
  std::vector<ModelTolerance> tolerances;
  std::string error;  // a tolerance that cannot be read; "" when all could
};

// rest: the text after ".MODEL", continuation lines joined; at: where the
// statement stands.
ModelStatementTranslation StripModelTolerances(std::string_view rest, const std::string& at);

}  // namespace qv
