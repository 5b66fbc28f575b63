// Named numbers that #DATA and #MEASURE statements and expressions can use:
// "#PARAM" directives of a listing and the user global parameter block the
// engine prints.
#pragma once

#include <cstdio>
#include <string>

namespace qv::viewer {

constexpr int kMaxUserParameters = 512;
constexpr std::size_t kUserParameterNameChars = 31;

struct UserParameter {
  std::string name;  // at most 31 characters
  double value = 0;
};

void ClearUserParameters();
// -1 when the table is full; 0 when an entry of exactly this name exists;
// else the name (cut to 31 characters) and value are appended: 1.
int AddUserParameter(const char* name, double value);
// The first entry of this name (any case): 1 and its value, else 0.
int FindUserParameter(const char* name, double* value);
// "#PARAM NAME=value NAME=value ..." (the upper-cased line): the number of
// parameters added.
int ParseParamDirective(const char* line);
// After a listing line "**** USER GLOBAL PARAMETERS": reads the NAME VALUE
// table that follows. firstLine receives the last line read (the next one
// to examine when it was not part of the table); returns its length, -1 at
// the end of the file.
int ReadUserParameterBlock(std::FILE* listing, std::string* firstLine);

}  // namespace qv::viewer
