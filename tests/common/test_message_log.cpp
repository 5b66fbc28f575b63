#include "common/message_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qv::BoxAnswer;
using qv::MessageBoxes;
using qv::ScopedScriptedMessages;

// The log keeps what was shown while the user still sees every box, answers
// the questions and gets the quit request of a fatal error, in the same order.
TEST(ScopedMessageLog, PassesEveryBoxOnAndKeepsACopy) {
  ScopedScriptedMessages ui;
  MessageBoxes boxes(qv::SchematicCaptions());
  {
    qv::ScopedMessageLog log;
    boxes.Info("first");
    ui->QueueAnswer(BoxAnswer::No);
    EXPECT_EQ(boxes.AskQuestion(0, "second?"), 0);
    boxes.Error(3, "third");
    ASSERT_EQ(log.Shown().size(), 3u);
    EXPECT_EQ(log.Shown()[1].text, "second?");
    EXPECT_EQ(log.Take().size(), 3u);
    EXPECT_TRUE(log.Shown().empty());
  }
  ASSERT_EQ(ui->Shown().size(), 3u);
  EXPECT_EQ(ui->Shown()[0].text, "first");
  EXPECT_EQ(ui->Shown()[2].text, "third");
  EXPECT_EQ(ui->QuitCode(), 3);
  // Gone with its scope: boxes reach the scripted ui alone again.
  EXPECT_EQ(&qv::CurrentMessageUi(), &ui.ui());
}

TEST(ScopedMessageLog, LogsNestLikeTheOperationsThatOpenThem) {
  ScopedScriptedMessages ui;
  MessageBoxes boxes(qv::SchematicCaptions());
  qv::ScopedMessageLog outer;
  boxes.Info("before");
  {
    qv::ScopedMessageLog inner;
    boxes.Warning("inside");
    EXPECT_EQ(inner.Shown().size(), 1u);
  }
  boxes.Info("after");
  ASSERT_EQ(outer.Shown().size(), 3u);
  EXPECT_EQ(outer.Shown()[1].text, "inside");
  EXPECT_EQ(ui->Shown().size(), 3u);
}

// Held back until the operation is over, the plain boxes still reach the
// user in the order asked: a question first shows those before it, and
// Take (or the log's end) the rest.
TEST(ScopedMessageLog, AfterwardsHoldsPlainBoxesBackInTheirOrder) {
  ScopedScriptedMessages ui;
  MessageBoxes boxes(qv::SchematicCaptions());
  {
    qv::ScopedMessageLog log(qv::LogDelivery::kAfterwards);
    boxes.Warning("first");
    boxes.Info("second");
    EXPECT_TRUE(ui->Shown().empty());
    // The ui answers every box it shows, the two held back first.
    for (BoxAnswer answer : {BoxAnswer::Ok, BoxAnswer::Ok, BoxAnswer::No}) ui->QueueAnswer(answer);
    EXPECT_EQ(boxes.AskQuestion(0, "third?"), 0);
    ASSERT_EQ(ui->Shown().size(), 3u);
    EXPECT_EQ(ui->Shown()[0].text, "first");
    EXPECT_EQ(ui->Shown()[2].text, "third?");
    boxes.Info("fourth");
    EXPECT_EQ(ui->Shown().size(), 3u);
    EXPECT_EQ(log.Take().size(), 4u);
    EXPECT_EQ(ui->Shown().size(), 4u);
    boxes.Error(5, "fifth");
    EXPECT_EQ(ui->QuitCode(), 5);
    boxes.Info("sixth");
  }
  ASSERT_EQ(ui->Shown().size(), 6u);
  EXPECT_EQ(ui->Shown()[4].text, "fifth");
  EXPECT_EQ(ui->Shown()[5].text, "sixth");
}

// Left to the caller, the plain boxes come back unshown with the codes noted
// for them; those a question had to show first come back marked as shown,
// and a box never taken still reaches the user at the log's end. A code
// goes to the innermost log only.
TEST(ScopedMessageLog, ByCallerHandsTheBoxesOverWithTheirCodes) {
  ScopedScriptedMessages ui;
  MessageBoxes boxes(qv::SchematicCaptions());
  {
    qv::ScopedMessageLog log(qv::LogDelivery::kByCaller);
    boxes.Warning("first");
    qv::ScopedMessageLog::NoteCode(205);
    ui->QueueAnswer(BoxAnswer::Ok);
    ui->QueueAnswer(BoxAnswer::Yes);
    EXPECT_EQ(boxes.AskQuestion(0, "second?"), 1);
    {
      qv::ScopedMessageLog inner;
      boxes.Info("inside");
      qv::ScopedMessageLog::NoteCode(7);
    }
    boxes.Error(0, "third");
    qv::ScopedMessageLog::NoteCode(11);
    // The inner log passes its box on to this one, which holds it.
    EXPECT_EQ(ui->Shown().size(), 2u);
    std::vector<qv::LoggedBox> logged = log.TakeLogged();
    ASSERT_EQ(logged.size(), 4u);
    const struct {
      const char* text;
      int code;
      bool shown;
    } expected[] = {{"first", 205, true}, {"second?", 0, true}, {"inside", 0, false}, {"third", 11, false}};
    for (std::size_t i = 0; i < logged.size(); ++i) {
      EXPECT_EQ(logged[i].request.text, expected[i].text);
      EXPECT_EQ(logged[i].code, expected[i].code) << expected[i].text;
      EXPECT_EQ(logged[i].shown, expected[i].shown) << expected[i].text;
    }
    EXPECT_EQ(ui->Shown().size(), 2u);
    boxes.Info("fourth");
  }
  ASSERT_EQ(ui->Shown().size(), 3u);
  EXPECT_EQ(ui->Shown()[2].text, "fourth");
}
