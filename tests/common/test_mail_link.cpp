/*
 * Checks how a mailto link is built and what follows when it is opened, with a recording starter
 * in place of real programs. The callback given to OpenMailtoLink runs when the handler ends with
 * a failure, so the test ends each recorded run by hand through onEnd.
 */
#include "common/mail_link.h"

#include <gtest/gtest.h>

#include "common/program_start.h"

namespace {

TEST(MailLink, PercentEncodingKeepsOnlyUnreservedCharacters) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"plain-text_1.2~", "plain-text_1.2~"},
      {"a b&c=d?e#f/g", "a%20b%26c%3Dd%3Fe%23f%2Fg"},
      {"line\r\nnext\nlast\r", "line%0D%0Anext%0D%0Alast%0D%0A"},
      {"R\xC3\xA9sistance 100%", "R%C3%A9sistance%20100%25"},
  };
  // CRLF, a lone LF and a lone CR each become one %0D%0A.
  for (const auto& c : cases) EXPECT_EQ(qv::PercentEncode(c.text), c.encoded) << c.text;
  EXPECT_EQ(qv::MailtoLink("help desk@example.org", "Support Request", "Line 1\r\nLine & 2"),
            "mailto:help%20desk@example.org?subject=Support%20Request&body=Line%201%0D%0ALine%20%26%202");
}

// Runs the task inline, so that the count can be checked straight after onEnd.
void RunAtOnce(std::function<void()> task) { task(); }

// xdg-open starts on a desktop without a mail program and fails only when it
// ends: the message that says where to mail must show then too.
TEST(MailLink, NoMailProgramIsToldWhenTheHandlerFailsLater) {
  qv::ScopedRecordingStarter starts;
  qv::SetUiThreadPoster(RunAtOnce);
  int told = 0;
  ASSERT_TRUE(qv::OpenMailtoLink("mailto:a@b.example", [&told] { ++told; }));
  ASSERT_EQ(starts->Calls().size(), 1u);
  EXPECT_EQ(starts->Calls()[0].argv.back(), "mailto:a@b.example");
  EXPECT_EQ(told, 0);
  qv::RunResult failed;
  failed.exitCode = 3;
  starts->Calls()[0].onEnd(failed);
  EXPECT_EQ(told, 1);

  qv::RunResult fine;
  fine.exitCode = 0;
  ASSERT_TRUE(qv::OpenMailtoLink("mailto:a@b.example", [&told] { ++told; }));
  starts->Calls()[1].onEnd(fine);
  EXPECT_EQ(told, 1);

  // A start that fails at once returns false and leaves the callback alone.
  starts->SetAnswer(false);
  EXPECT_FALSE(qv::OpenMailtoLink("mailto:a@b.example", [&told] { ++told; }));
  EXPECT_EQ(told, 2);
  // The poster is global and would otherwise stay set for later tests.
  qv::SetUiThreadPoster(nullptr);
}

}  // namespace
