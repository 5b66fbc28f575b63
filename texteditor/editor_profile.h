// The editor's own settings, kept per user (the program's profile section
// "PelrotEditor"), apart from QUORVANE.INI, which the suite shares.
#pragma once

#include <map>
#include <string>

namespace qv::texteditor {

inline constexpr const char* kProfileSection = "PelrotEditor";

// Where the profile lives: the program installs one over its configuration
// store, tests use MapProfileStore.
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
  virtual bool SetInt(const std::string& section, const std::string& key, int value) = 0;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const = 0;
};

class MapProfileStore : public ProfileStore {
 public:
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const override;
  bool SetInt(const std::string& section, const std::string& key, int value) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override;
  void SetString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::map<std::string, std::string> values_;
};

// FontFaceIndex and FontSizeIndex into gEditorState, the current indices as
// defaults.
void ReadFontProfile(const ProfileStore& profile);
// Both indices back, so the next start uses them for new documents.
void WriteFontProfile(ProfileStore& profile);
// The address the support request mail goes to (SupportAddress).
void ReadSupportProfile(const ProfileStore& profile);
inline constexpr const char* kDefaultSupportAddress = "support@morvek-development.example";

}  // namespace qv::texteditor
