/*
 * Checks how listeners file handlers for tutorial, checkpoint and step events, and when those
 * handlers stop being called. The tests file handlers, fire events by id and compare the recorded
 * strings, whose order shows the call order. Most of them file entries directly in the step
 * registry; the last goes through a listener class and its table, which covers all three
 * registries. The int variables serve as targets, since a registry uses a target's address as an
 * identity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world_fixture.h"
#include "tutorial/listeners/tutorial_listeners.h"

namespace {

using tutorial::listeners::TutorialEventRegisterType;
using tutorial::listeners::TutorialListenerRegistration;
using tutorial::listeners::TutorialStepEventListener;

class Listeners : public engine::testing::WorldFixture {
 protected:
  std::vector<std::string> heard;
};

// Two listeners share the start of "FirstUser.1.1" and are called in the order they were filed, a
// before b.
TEST_F(Listeners, HandlersRunInFilingOrderForTheirIdAndMoment) {
  int a = 0, b = 0;
  auto& steps = TutorialStepEventListener::Get();
  // The handle must be kept in a variable: its destructor unfiles the handlers.
  auto ra = steps.Register(
      &a,
      {{"First", "FirstUser.1.1", TutorialEventRegisterType::Start, [this] { heard.push_back("a start"); }},
       {"Second", "FirstUser.1.3", TutorialEventRegisterType::Complete, [this] { heard.push_back("a complete"); }}});
  auto rb = steps.Register(
      &b, {{"Other", "FirstUser.1.1", TutorialEventRegisterType::Start, [this] { heard.push_back("b start"); }}});
  steps.InvokeStart("FirstUser.1.1");
  steps.InvokeComplete("FirstUser.1.3");
  steps.InvokeStart("FirstUser.9.9");  // nobody listens: nothing happens
  EXPECT_EQ(heard, (std::vector<std::string>{"a start", "b start", "a complete"}));
}

TEST_F(Listeners, AnEntryWithoutAnActionIsReportedAndSkipped) {
  int a = 0;
  // A null action stands for a method that cannot be called without arguments, which is how the
  // table files one.
  auto r = TutorialStepEventListener::Get().Register(
      &a, {{"WithParameter", "S", TutorialEventRegisterType::Start, nullptr}});
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "Method WithParameter with [TutorialStepRegister] should not have parameters."));
  // Nothing was filed, so the id has no list in either table.
  EXPECT_EQ(TutorialStepEventListener::Get().CountFor("S"), 0u);
}

TEST_F(Listeners, AListenerThatIsGoneIsNeverCalledAndOthersStay) {
  int a = 0, b = 0;
  auto& steps = TutorialStepEventListener::Get();
  auto rb = steps.Register(&b, {{"B", "S", TutorialEventRegisterType::Start, [this] { heard.push_back("b"); }}});
  {
    // This listener files for both moments of "S", so dropping it has to clean the start and the
    // complete table.
    auto ra = steps.Register(&a, {{"A", "S", TutorialEventRegisterType::Start, [this] { heard.push_back("a"); }},
                                  {"A2", "S", TutorialEventRegisterType::Complete, [this] { heard.push_back("a2"); }}});
    // Counts both tables: two start handlers and one complete handler.
    EXPECT_EQ(steps.CountFor("S"), 3u);
  }
  // Leaving the block destroyed ra, which removed both handlers of a and left b's.
  EXPECT_EQ(steps.CountFor("S"), 1u);
  steps.InvokeStart("S");
  steps.InvokeComplete("S");
  EXPECT_EQ(heard, std::vector<std::string>{"b"});
}

TEST_F(Listeners, AHandlerMayDropAnotherListenerDuringTheWalk) {
  int a = 0, b = 0;
  auto& steps = TutorialStepEventListener::Get();
  // Declared empty before ra so that the handler can capture it by reference; it receives b's
  // registration further down. Locals are destroyed in reverse order, so it also outlives the
  // handler that refers to it.
  TutorialListenerRegistration rb;
  auto ra = steps.Register(&a, {{"A", "S", TutorialEventRegisterType::Start, [this, &rb] {
                                   heard.push_back("a");
                                   rb.Reset();
                                 }}});
  // Filed second, so a's handler runs first and drops b before its turn comes. The walk goes over
  // a copied list that still holds b, but b's target is no longer registered and its handler is
  // skipped.
  rb = steps.Register(&b, {{"B", "S", TutorialEventRegisterType::Start, [this] { heard.push_back("b"); }}});
  steps.InvokeStart("S");
  EXPECT_EQ(heard, std::vector<std::string>{"a"});
}

// A listener with its own registration function: the package's example, one method heard at
// the start of a tutorial, its checkpoint and its step, another at a step's end; one method
// that takes a parameter is reported and never called.
class ExampleListener {
 public:
  // The result must be held by the caller, and the listener must stay at its address meanwhile,
  // since the handlers call it through a pointer.
  tutorial::listeners::TutorialListenerRegistrations RegisterTutorialListeners() {
    using tutorial::listeners::TutorialListenerTable;
    return TutorialListenerTable(*this)
        .OnStep("FirstUser.1.1", TutorialEventRegisterType::Start, &ExampleListener::TestMethod, "TestMethod")
        .OnCheckpoint("FirstUser.1", TutorialEventRegisterType::Start, &ExampleListener::TestMethod, "TestMethod")
        .OnTutorial("FirstUser", TutorialEventRegisterType::Start, &ExampleListener::TestMethod, "TestMethod")
        .OnStep("FirstUser.1.3", TutorialEventRegisterType::Complete, &ExampleListener::TestMethod2, "TestMethod2")
        .OnStep("FirstUser.1.3", TutorialEventRegisterType::Start, &ExampleListener::WithParameter, "WithParameter")
        .Register();
  }
  void TestMethod() { heard.push_back("Test Method!"); }
  void TestMethod2() { heard.push_back("Test Method 2!"); }
  // Its int parameter selects the overload that files a null action, so the text is not recorded.
  void WithParameter(int) { heard.push_back("never"); }
  std::vector<std::string> heard;
};

TEST_F(Listeners, AListenersRegistrationFunctionFilesItInEachRegistryForAsLongAsItHoldsIt) {
  using tutorial::listeners::TutorialCheckpointEventListener;
  using tutorial::listeners::TutorialEventListener;
  // Declared outside the block so that it outlives its registrations and can be checked after they
  // are gone.
  ExampleListener example;
  {
    auto registered = example.RegisterTutorialListeners();
    // The report comes while registering, before any event is fired.
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Method WithParameter with [TutorialStepRegister] should not have parameters."));
    TutorialEventListener::Get().InvokeStart("FirstUser");
    TutorialCheckpointEventListener::Get().InvokeStart("FirstUser.1");
    TutorialStepEventListener::Get().InvokeStart("FirstUser.1.1");
    // Adds nothing, because the start entry for this id was the rejected one; the next call
    // supplies the fourth string.
    TutorialStepEventListener::Get().InvokeStart("FirstUser.1.3");
    TutorialStepEventListener::Get().InvokeComplete("FirstUser.1.3");
    EXPECT_EQ(example.heard,
              (std::vector<std::string>{"Test Method!", "Test Method!", "Test Method!", "Test Method 2!"}));
  }
  // Dropped with its registrations: nothing reaches it any more.
  example.heard.clear();
  // The listener still exists here, so the silence comes from the dropped registrations and not
  // from its destruction.
  TutorialEventListener::Get().InvokeStart("FirstUser");
  TutorialStepEventListener::Get().InvokeComplete("FirstUser.1.3");
  EXPECT_TRUE(example.heard.empty());
  EXPECT_EQ(TutorialStepEventListener::Get().CountFor("FirstUser.1.3"), 0u);
}

}  // namespace
