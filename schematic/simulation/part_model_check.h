// Before a run: the parts whose model nothing in the netlist defines. A
// diode, transistor, switch or subcircuit part names its model, and without
// a definition the engine stops on the first of them with an error deep in
// its listing; the user is told before it starts, by part and model, and how
// to give the part its model.
#pragma once

#include <string>
#include <vector>

struct PartWithoutModel {
  std::string reference;  // the netlist's element name (D1, XU1)
  std::string model;      // the model or subcircuit it names
};

// The parts of the netlist at path (with the files it includes, read from
// its folder) whose model no .MODEL, .SUBCKT or model database line defines.
// Nothing when an included file cannot be read: what it defines is unknown.
std::vector<PartWithoutModel> PartsWithoutModels(const std::string& netlistPath);

// The message of the check: empty when every part has its model.
std::string PartsWithoutModelsMessage(const std::vector<PartWithoutModel>& parts);
