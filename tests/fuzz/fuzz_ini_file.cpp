// QUORVANE.INI: parsed, queried and changed as the programs do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::IniDocument ini(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& section : ini.SectionNames()) {
    for (const std::string& key : ini.KeyNames(section)) {
      ini.Find(section, key);
      ini.GetString(section, key, "default", 64);
      ini.GetInt(section, key, 7);
    }
  }
  ini.Set("Quorvane", "Fuzz", std::string("value"));
  ini.SetInt("Quorvane", "Count", 12);
  const std::string text = ini.Text();
  qv::IniDocument again(text);
  if (again.Text() != text) __builtin_trap();  // what is written reads back as it stands
  if (!ini.SectionNames().empty()) ini.DeleteSection(ini.SectionNames().front());
  return 0;
}
