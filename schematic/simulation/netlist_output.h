// Text written into the netlist and its side files.
//
// The engines and the viewer read numbers with a decimal point whatever the
// user's locale is, so every number of a netlist is formatted in the C
// locale.
#pragma once

#include <cstdio>
#include <string>

// printf into the stream in the C locale.
void NetPrintf(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetPuts(std::FILE* stream, const std::string& text);
// printf into a string in the C locale.
std::string NetFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
