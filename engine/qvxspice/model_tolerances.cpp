/*
 * Takes the DEV and LOT tolerances, and the value multiplier of RES, CAP and IND models, out of a
 * .MODEL statement, and scales a device's value by such a multiplier. Both jobs split the text
 * into tokens and edit it through the tokens' begin and end offsets, so what they do not touch
 * stays as written. The multiplier that StripModelTolerances returns as text is what
 * ApplyValueMultiplier expects, paired with the model's name. They share no state.
 */
#include "engine/qvxspice/model_tolerances.h"

#include "common/ascii_text.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

// "5%", "0.1", "1u"; false when the word is no tolerance.
bool ReadTolerance(const std::string& word, Tolerance& tolerance) {
  // "5%" gives value 5 with percent set, not 0.05. On false, percent may already be changed, so
  // the caller must drop the tolerance.
  std::string number = word;
  tolerance.percent = !number.empty() && number.back() == '%';
  if (tolerance.percent) number.pop_back();
  double value = 0;
  if (!ParseDeckNumber(number, value) || value < 0) return false;
  tolerance.value = value;
  tolerance.set = true;
  return true;
}

}  // namespace

ModelStatementTranslation StripModelTolerances(std::string_view rest, const std::string& at) {
  ModelStatementTranslation result;
  const std::vector<DeckToken> tokens = SplitDeckTokens(rest);
  if (tokens.size() < 2) return result;
  const std::string model = Lower(tokens[0].text);
  const std::string type = Upper(tokens[1].text);
  std::string text(rest);
  // The parameter the next DEV or LOT varies, and its entry once it has one.
  std::string lastParameter, lastNominal;
  // npos while lastParameter has no entry. An index stays good when push_back moves the entries.
  std::size_t lastEntry = std::string::npos;
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    // Only name, "=", value in a row counts. The i += 2 in the branches below, with the loop's
    // ++i, steps over all three tokens.
    const bool pair = i + 2 < tokens.size() && tokens[i].text != "=" && tokens[i + 1].text == "=" &&
                      tokens[i + 2].text != "=";
    if (!pair) continue;
    const std::string key = Upper(tokens[i].text);
    const DeckToken& value = tokens[i + 2];
    const bool dev = key == "DEV" || StartsWith(key, "DEV/");
    const bool lot = key == "LOT" || StartsWith(key, "LOT/");
    if (!dev && !lot) {
      lastParameter = Lower(tokens[i].text);
      lastNominal = value.text;
      lastEntry = std::string::npos;
      i += 2;
      continue;
    }
    result.changed = true;
    // Overwriting with spaces keeps text as long as rest, so the offsets of the other tokens still
    // fit. It comes before the checks, so an unreadable tolerance leaves the statement too.
    for (std::size_t k = tokens[i].begin; k < value.end; ++k) text[k] = ' ';
    i += 2;
    if (lastParameter.empty()) {
      result.error = key + " of model " + tokens[0].text + " follows no parameter";
      continue;
    }
    Tolerance tolerance;
    if (!ReadTolerance(value.text, tolerance)) {
      result.error = key + "=" + value.text + " of model " + tokens[0].text + " is no tolerance";
      continue;
    }
    const std::size_t slash = key.find('/');
    const std::string distribution = slash == std::string::npos ? std::string() : key.substr(slash + 1);
    if (distribution == "GAUSS") {
      tolerance.gauss = true;
    } else if (!distribution.empty() && distribution != "UNIFORM") {
      result.error = "the distribution " + distribution + " of model " + tokens[0].text +
                     " is not known: use UNIFORM or GAUSS";
      continue;
    }
    // DEV and LOT of one parameter share an entry: "BF=100 DEV/GAUSS=10% LOT=5" gives one for bf,
    // nominal 100, with dev 10 percent Gaussian and lot 5.
    if (lastEntry == std::string::npos) {
      ModelTolerance entry;
      entry.at = at;
      entry.model = model;
      entry.type = type;
      entry.parameter = lastParameter;
      entry.nominal = lastNominal;
      lastEntry = result.tolerances.size();
      result.tolerances.push_back(entry);
    }
    ModelTolerance& entry = result.tolerances[lastEntry];
    (dev ? entry.dev : entry.lot) = tolerance;
  }
  // The multiplier of a RES, CAP or IND model leaves the statement; the
  // last one written counts.
  static const char* const kPassive[][3] = {{"RES", "R", "r"}, {"CAP", "C", "c"}, {"IND", "L", "l"}};
  for (const auto& passive : kPassive) {
    if (type != passive[0]) continue;
    for (std::size_t i = 2; i + 2 < tokens.size(); ++i) {
      if (!EqualsNoCase(tokens[i].text, passive[2]) || tokens[i + 1].text != "=") continue;
      result.multiplier = tokens[i + 2].text;
      for (std::size_t k = tokens[i].begin; k < tokens[i + 2].end; ++k) text[k] = ' ';
    }
    // This must follow the blanking: a new type of another length shifts all that stands behind
    // it, and the tokens' offsets no longer fit.
    text = text.substr(0, tokens[1].begin) + passive[1] + text.substr(tokens[1].end);
    result.changed = true;
  }
  if (result.changed) result.statement = ".model " + std::string(TrimSpace(text));
  return result;
}

std::string ApplyValueMultiplier(std::string_view statement,
                                 const std::vector<std::pair<std::string, std::string>>& multipliers,
                                 std::string* applied) {
  const std::vector<DeckToken> tokens = SplitDeckTokens(statement);
  if (tokens.size() < 4) return std::string();
  // Words after the nodes that stand alone (no "name=value"): the model's
  // name, and the value, a number or an expression in braces.
  auto alone = [&tokens](std::size_t i) {
    return tokens[i].text != "=" && tokens[i - 1].text != "=" && (i + 1 >= tokens.size() || tokens[i + 1].text != "=");
  };
  const std::string* multiplier = nullptr;
  std::size_t valueAt = 0;
  // Tokens 0 to 2 are the device's name and its two nodes, so a node called "1" is not taken for
  // the value. Model and value may come in either order.
  for (std::size_t i = 3; i < tokens.size(); ++i) {
    if (!alone(i)) continue;
    const std::string& w = tokens[i].text;
    double number = 0;
    if (valueAt == 0 && (ParseDeckNumber(w, number) || w.front() == '{')) {
      valueAt = i;
      continue;
    }
    for (const auto& [model, m] : multipliers) {
      if (!multiplier && EqualsNoCase(w, model)) multiplier = &m;
    }
  }
  if (!multiplier || valueAt == 0) return std::string();
  if (applied) *applied = *multiplier;
  const std::string& value = tokens[valueAt].text;
  double a = 0, b = 0;
  std::string product;
  // Two plain numbers are multiplied here: 10 with multiplier 1.2 becomes 12. If either is an
  // expression, the product is written out in braces instead.
  if (ParseDeckNumber(value, a) && ParseDeckNumber(*multiplier, b)) {
    product = DeckNumber(a * b);
  } else {
    product = "{" + ExpressionTerm(value) + "*" + ExpressionTerm(*multiplier) + "}";
  }
  return std::string(statement.substr(0, tokens[valueAt].begin)) + product +
         std::string(statement.substr(tokens[valueAt].end));
}

}  // namespace qv
