#include "engine/qvxspice/model_tolerances.h"

#include "common/ascii_text.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

// "5%", "0.1", "1u"; false when the word is no tolerance.
bool ReadTolerance(const std::string& word, Tolerance& tolerance) {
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
  std::size_t lastEntry = std::string::npos;
  for (std::size_t i = 2; i < tokens.size(); ++i) {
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
  if (result.changed) result.statement = ".model " + std::string(TrimSpace(text));
  return result;
}

}  // namespace qv
