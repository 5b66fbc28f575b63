// #WRITEDATA statements: chosen variables written to a text or CSV file
// once the data is loaded, for other tools to read.
//
// Files named with FILE= stay inside the data file's folder. Without FILE=
// the block is appended to the listing itself when that is a text listing;
// the data files the viewer reads as binary (raw, PROBE data, audio) are
// never written: their block goes to <base>.txt beside them.
#pragma once

#include <string>

namespace qv::viewer {

constexpr int kMaxWritedataStatements = 32;
constexpr int kMaxWritedataVariables = 8;

struct WritedataVariable {
  std::string name;        // plain name, or the part vector's name
  std::string expression;  // NAME=expr or expr; empty for a plain name
  int part = -1;           // ComplexPart of an AC request, -1 none
  int run = 0;             // 0 every run
  int found = 0;
};

struct WritedataStatement {
  std::string fileName;  // empty: the current data file
  int analysisKind = -1;
  bool newFile = false;
  bool dataOnly = false;
  bool csv = false;
  int variableCount = 0;
  WritedataVariable variables[kMaxWritedataVariables];
  WritedataVariable x;  // name or expression given with X=
};

struct WritedataState {
  WritedataStatement statements[kMaxWritedataStatements];
  int count = 0;
  int refused = 0;
  // FILE= holds for the statements that follow until the next FILE=.
  std::string currentFile;
};

void ParseWritedataDirective(const char* line);
// {expr} gives expr with an empty name; NAME={expr} gives NAME=expr and
// NAME; other words give false.
bool ParseBraceExpression(const std::string& word, std::string* expression, std::string* name);
// A PART[{expr}] or NAME=PART[{expr}] variable becomes an expression request
// for that part of the result; 1 when it was one.
int ParseWritedataPart(WritedataVariable* variable);
// Where the statement writes: empty when it must not be written (shown).
std::string WritedataTarget(const WritedataStatement& statement);
// The number of variables written (negative on error).
int WriteWritedataStatement(WritedataStatement& statement, int report);
void RunWritedataStatements();
void ClearWritedataStatements();

}  // namespace qv::viewer
