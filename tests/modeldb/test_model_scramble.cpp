/*
 * Checks how stored model text is scrambled with a key text held as process-wide state, and how an
 * INI setting replaces that key. Scrambling keeps the length and is undone by its counterpart. A
 * replaced key would outlive its test, so the fixture restores the default after each one.
 */
#include "modeldb/model_scramble.h"

#include <gtest/gtest.h>

#include "tests/common/temp_folder.h"

namespace {

class ScrambleTest : public ::testing::Test {
 protected:
  void TearDown() override { SetModelScrambleText(kDefaultModelScrambleText); }
};

TEST_F(ScrambleTest, TextsRoundTripAndShortOnesStayPlain) {
  EXPECT_EQ(std::string(kDefaultModelScrambleText).size(), kModelScrambleLength);
  for (const std::string& plain : {std::string(), std::string("X"), std::string("1N4148"),
                                  std::string(200, 'a') + "longer than the scramble text"}) {
    const std::string stored = ScrambleText(plain);
    EXPECT_EQ(stored.size(), plain.size());
    EXPECT_EQ(UnscrambleText(stored), plain);
    if (plain.size() < 2) {
      EXPECT_EQ(stored, plain);
    }
  }
  // Exclusive or with the scramble text, then reversed.
  const std::string key = ModelScrambleText();
  std::string stored = ScrambleText("AB");
  // The key index follows the stored position: B, last in the plain text, is stored first and
  // meets key[0].
  EXPECT_EQ(stored[0], static_cast<char>('B' ^ key[0]));
  EXPECT_EQ(stored[1], static_cast<char>('A' ^ key[1]));
  // Z sits where the terminator belongs, so the comparison holds only if unscrambling two
  // characters also writes a null at buffer[2].
  char buffer[3] = {stored[0], stored[1], 'Z'};
  UnscrambleIndexText(buffer, 2);
  EXPECT_STREQ(buffer, "AB");
}

TEST_F(ScrambleTest, SettingReplacesTheTextOnlyWithFortyThreeCharacters) {
  qvtest::TempFolder dir;
  const std::string other(43, 'q');
  dir.Write("QUORVANE.INI", "[ModelDatabase]\nScrambleText=" + other + "\n");
  LoadModelScrambleSetting(dir / "QUORVANE.INI");
  EXPECT_EQ(ModelScrambleText(), other);
  EXPECT_NE(UnscrambleText(ScrambleText("1N4148")), "");
  dir.Write("QUORVANE.INI", "[ModelDatabase]\nScrambleText=short\n");
  // Five characters are refused, and the load returns to the default instead of keeping the 43 q's
  // from before.
  LoadModelScrambleSetting(dir / "QUORVANE.INI");
  EXPECT_EQ(ModelScrambleText(), kDefaultModelScrambleText);
  LoadModelScrambleSetting(dir / "missing.ini");
  EXPECT_EQ(ModelScrambleText(), kDefaultModelScrambleText);
}

}  // namespace
