/*
 * Moves the editor's font indices and support address between a ProfileStore and gEditorState, and
 * supplies a store held in memory. That store keeps numbers as text, so both kinds of value share
 * one map and a number is parsed again on each read.
 */
#include "texteditor/editor_profile.h"

#include "common/c_locale.h"
#include "texteditor/editor_state.h"

namespace qv::texteditor {

int MapProfileStore::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
  // The newline joins section and key into one map key and keeps "A" with "BC" apart from "AB"
  // with "C".
  auto it = values_.find(section + "\n" + key);
  if (it == values_.end()) return defaultValue;
  int value = defaultValue;
  // Text that does not parse as a number gives the default, just like a missing entry.
  return ParseInt(it->second, value) ? value : defaultValue;
}

bool MapProfileStore::SetInt(const std::string& section, const std::string& key, int value) {
  values_[section + "\n" + key] = FormatInt(value);
  return true;
}

std::string MapProfileStore::GetString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
  auto it = values_.find(section + "\n" + key);
  return it == values_.end() ? defaultValue : it->second;
}

void MapProfileStore::SetString(const std::string& section, const std::string& key, const std::string& value) {
  values_[section + "\n" + key] = value;
}

void ReadFontProfile(const ProfileStore& profile) {
  // The current index is the default, so a missing entry leaves it unchanged.
  gEditorState.fontFaceIndex = profile.GetInt(kProfileSection, "FontFaceIndex", gEditorState.fontFaceIndex);
  gEditorState.fontSizeIndex = profile.GetInt(kProfileSection, "FontSizeIndex", gEditorState.fontSizeIndex);
}

void WriteFontProfile(ProfileStore& profile) {
  profile.SetInt(kProfileSection, "FontFaceIndex", gEditorState.fontFaceIndex);
  profile.SetInt(kProfileSection, "FontSizeIndex", gEditorState.fontSizeIndex);
}

void ReadSupportProfile(const ProfileStore& profile) {
  gEditorState.supportAddress = profile.GetString(kProfileSection, "SupportAddress", kDefaultSupportAddress);
}

}  // namespace qv::texteditor
