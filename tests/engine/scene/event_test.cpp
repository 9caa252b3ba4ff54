/*
 * Checks what an event does when its subscribers, their owners or the event itself change or
 * vanish while it is being raised. Most callbacks write words to the fixture's trace, and the
 * tests compare the order of those words.
 */
#include "probe.h"

namespace tarvo {
namespace {

using Events = TracedTest;

struct Counter : Tracked {
  int Total = 0;
  void AddOnce(int amount) { Total += amount; }
  void AddTwice(int amount) { Total += 2 * amount; }
};

TEST_F(Events, SubscribersMayLeaveAndJoinWhileItIsRaised) {
  Event<> event;
  SubscriptionId first{};
  SubscriptionId third{};
  // The long name lives on the heap and is read after the callback has unsubscribed itself, so the
  // callback must outlive its own removal until it returns.
  first = event.Subscribe([&, name = std::string("first, with a name too long to be stored inline")] {
    event.Unsubscribe(first);
    event.Unsubscribe(third);
    // Joins during the raise and is first called by the next one.
    event.Subscribe([this] { Add("joined"); });
    Add(name.substr(0, 5));
  });
  event.Subscribe([this] { Add("second"); });
  third = event.Subscribe([this] { Add("third"); });

  event();
  EXPECT_EQ(Take(), "first second");
  event();
  EXPECT_EQ(Take(), "second joined");
}

TEST_F(Events, ASubscriberMayDestroyTheEventOrAnotherSubscribersOwner) {
  auto event = std::make_unique<Event<>>();
  Node& owner = Node::Create("owner");
  event->Subscribe(&owner, [&] { owner.DestroyNow(); });
  event->Subscribe(&owner, [this] { Add("dead owner"); });
  // Destroys the event in the middle of its own raise; the subscriber after it must not run.
  event->Subscribe([&] { event.reset(), Add("reset"); });
  event->Subscribe([this] { Add("dead event"); });
  event->Raise();
  EXPECT_EQ(Take(), "reset");
}

TEST_F(Events, AMethodIsUnsubscribedForOneOwnerOnly) {
  Event<int> event;
  Counter a;
  auto b = std::make_unique<Counter>();
  for (Counter* counter : {&a, b.get()}) {
    event.Subscribe(counter, &Counter::AddOnce);
    event.Subscribe(counter, &Counter::AddTwice);
  }
  event.Unsubscribe(&a, &Counter::AddOnce);
  event(10);
  // Only the doubling method is left for a: 2 * 10 = 20. The other counter keeps both, 10 + 20 =
  // 30.
  EXPECT_EQ(a.Total, 20);
  EXPECT_EQ(b->Total, 30);

  // Destroying the counter drops its subscriptions, so removing those of a leaves none.
  b.reset();
  event.Unsubscribe(&a);
  EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace tarvo
