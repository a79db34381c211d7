/*
 * Pins what a dispatch does when handlers change the list under it, and how a subscription token's
 * lifetime bounds its handler's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"

using engine::Event;

TEST(EventTest, HandlersMayRemoveThemselvesOrOthersDuringADispatch) {
    Event<int> event;
    std::vector<int> calls;
    // Both ids are captured by reference, because each is assigned only after the first handler's
    // lambda has been built.
    Event<int>::Id second = 0;
    Event<int>::Id first = event.Add([&](int v) {
        calls.push_back(v * 10 + 1);
        event.Remove(first);   // itself
        event.Remove(second);  // the next one: must not run in this dispatch
    });
    second = event.Add([&](int v) { calls.push_back(v * 10 + 2); });
    event.Add([&](int v) {
        calls.push_back(v * 10 + 3);
        event.Add([&](int w) { calls.push_back(w * 10 + 4); });  // runs from the next dispatch
    });
    event.Invoke(1);
    // Entries are value * 10 + handler number: no 12, as the second was removed in time, and no 14
    // yet.
    EXPECT_EQ(calls, (std::vector<int>{11, 13}));
    calls.clear();
    event.Invoke(2);
    // The third handler adds another copy of the fourth here, which again has to wait, so 24
    // appears once.
    EXPECT_EQ(calls, (std::vector<int>{23, 24}));
}

TEST(EventTest, SubscriptionTokensAndHasSubscribers) {
    Event<> event;
    EXPECT_FALSE(event.HasSubscribers());
    int count = 0;
    {
        engine::Subscription token = event.Subscribe([&] { ++count; });
        EXPECT_TRUE(event.HasSubscribers());
        event.Invoke();
    }
    EXPECT_FALSE(event.HasSubscribers());
    event.Invoke();
    EXPECT_EQ(count, 1);

    engine::Subscription outlives;
    {
        Event<> shortLived;
        outlives = shortLived.Subscribe([] {});
    }
    outlives.Reset();  // the event is gone: dropping the token must be harmless
}
