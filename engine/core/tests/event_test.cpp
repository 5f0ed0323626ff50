#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/testing/world_fixture.h"

namespace {

TEST(Event, InvokeHandlingLetsTheCallerChooseWhatAFailingHandlerDoes) {
  engine::testing::LogCapture log;
  engine::Event<int> event;
  std::vector<std::string> calls;
  event.Subscribe([&](int) { calls.push_back("first"); });
  event.Subscribe([&](int) {
    calls.push_back("broken");
    throw std::runtime_error("handler failed");
  });
  event.Subscribe([&](int) { calls.push_back("last"); });

  // Collected: every handler runs, nothing is logged by the event.
  std::vector<std::string> failures;
  event.InvokeHandling(
      [&](std::exception_ptr e) {
        try {
          std::rethrow_exception(e);
        } catch (const std::exception& ex) {
          failures.push_back(ex.what());
        }
      },
      1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "broken", "last"}));
  EXPECT_EQ(failures, std::vector<std::string>{"handler failed"});
  EXPECT_TRUE(log.Entries().empty());

  // Rethrown: the raise stops at the failing handler and the failure reaches the caller.
  calls.clear();
  EXPECT_THROW(event.InvokeHandling([](std::exception_ptr e) { std::rethrow_exception(e); }, 2), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "broken"}));

  // The event is left consistent: handlers added during the aborted raise are kept.
  calls.clear();
  engine::Event<int> growing;
  growing.Subscribe([&](int) {
    growing.Subscribe([&](int) { calls.push_back("added"); });
    throw std::runtime_error("x");
  });
  EXPECT_THROW(growing.InvokeHandling([](std::exception_ptr e) { std::rethrow_exception(e); }, 0), std::runtime_error);
  EXPECT_EQ(growing.Count(), 2u);
  growing.Invoke(0);
  EXPECT_EQ(calls, std::vector<std::string>{"added"});
}

}  // namespace

// A cloned component's events and subscriptions start empty; the original keeps its handlers.
TEST(Event, ACopyStartsWithoutHandlersAndTheOriginalKeepsItsOwn) {
  engine::Event<int> original;
  int calls = 0;
  engine::Subscription sub = original.SubscribeScoped([&](int) { ++calls; });

  engine::Event<int> copy(original);
  engine::Subscription copiedSub(sub);
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_FALSE(copiedSub.IsActive());
  copy.Invoke(1);
  EXPECT_EQ(calls, 0);

  copiedSub.Reset();  // an empty copy ends nothing of the original's
  original.Invoke(1);
  EXPECT_EQ(calls, 1);

  engine::Event<int> assigned;
  int assignedCalls = 0;
  assigned.Subscribe([&](int) { ++assignedCalls; });
  assigned = original;
  assigned.Invoke(1);
  EXPECT_EQ(assignedCalls, 1);
  EXPECT_EQ(calls, 1);
}
