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
#include <utility>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"

namespace qv {

struct ModelStatementTranslation {
  bool changed = false;
  std::string statement;  // the .MODEL statement without its tolerances, when changed
  std::vector<ModelTolerance> tolerances;
  std::string error;  // a tolerance that cannot be read; "" when all could
  // The value multiplier of a RES, CAP or IND model (R, C or L) as written;
  // "" when the model is of another type or gives none.
  std::string multiplier;
};

// rest: the text after ".MODEL", continuation lines joined; at: where the
// statement stands.
//
// RES, CAP and IND models (".MODEL CM CAP (C=1.2 TC1=1m)") multiply the
// values of their devices by R, C or L. ngspice's R, C and L models know no
// multiplier (its R and C take a default value instead) and no CAP or IND:
// the statement becomes ngspice's model without the multiplier, which the
// caller applies to the devices' values (ApplyValueMultiplier).
ModelStatementTranslation StripModelTolerances(std::string_view rest, const std::string& at);

// A resistor, capacitor or inductor statement (continuations joined) with
// its value multiplied by the multiplier of the model it names; "" when it
// names none of multipliers (model name in lower case, multiplier as written).
// applied receives the multiplier.
std::string ApplyValueMultiplier(std::string_view statement,
                                 const std::vector<std::pair<std::string, std::string>>& multipliers,
                                 std::string* applied = nullptr);

}  // namespace qv
