#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/handle.h"

namespace tarvo {

/// Names one subscription of one event.
enum class SubscriptionId : std::uint64_t { None = 0 };

/// A list of callbacks, called in the order they joined. While it is raised, subscribers may leave (and are
/// not called any more) or join (and are called from the next raise), and the event itself may be destroyed.
/// A subscriber whose owner has died is dropped. Main thread only.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { Clear(); }

  /// Lasts until it is unsubscribed by its id.
  SubscriptionId Subscribe(Callback callback) { return Add({.callback = std::move(callback)}); }

  /// Lasts no longer than `owner`.
  SubscriptionId Subscribe(const Tracked* owner, Callback callback) {
    return Add({.callback = std::move(callback), .owner = owner->GetLifetime()});
  }

  template <class Owner, class Method>
  requires std::is_member_function_pointer_v<Method> SubscriptionId Subscribe(Owner* owner, Method method) {
    return Add({.callback = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); },
                .owner = owner->GetLifetime(),
                .method = method});
  }

  void Unsubscribe(SubscriptionId id) {
    RemoveIf([id](const Subscriber& subscriber) { return subscriber.id == id; });
  }

  /// Ends every subscription of `owner`.
  void Unsubscribe(const Tracked* owner) {
    RemoveIf([owner](const Subscriber& subscriber) { return subscriber.owner == owner->GetLifetime(); });
  }

  template <class Method>
  void Unsubscribe(const Tracked* owner, Method method) {
    RemoveIf([&](const Subscriber& subscriber) {
      const Method* subscribed = std::any_cast<Method>(&subscriber.method);
      return subscriber.owner == owner->GetLifetime() && subscribed && *subscribed == method;
    });
  }

  void Clear() {
    RemoveIf([](const Subscriber&) { return true; });
  }

  bool HasSubscribers() const {
    return std::ranges::any_of(subscribers, [](const auto& subscriber) { return subscriber->IsLive(); });
  }

  void Raise(Args... args) const {
    const auto called = subscribers;
    for (const auto& subscriber : called) {
      if (subscriber->IsLive()) subscriber->callback(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Subscriber {
    Callback callback;
    std::optional<Lifetime> owner = std::nullopt;
    std::any method = {};
    SubscriptionId id = SubscriptionId::None;
    bool hasLeft = false;

    bool IsLive() const { return !hasLeft && (!owner || owner->IsAlive()); }
  };

  SubscriptionId Add(Subscriber subscriber) {
    if (!subscriber.callback) return SubscriptionId::None;
    RemoveIf([](const Subscriber& other) { return !other.IsLive(); });
    subscriber.id = SubscriptionId{++lastId};
    return subscribers.emplace_back(std::make_shared<Subscriber>(std::move(subscriber)))->id;
  }

  template <class Predicate>
  void RemoveIf(Predicate leaves) {
    std::erase_if(subscribers,
                  [&](const auto& subscriber) { return subscriber->hasLeft = leaves(*subscriber); });
  }

  std::vector<std::shared_ptr<Subscriber>> subscribers;
  std::uint64_t lastId = 0;
};

}  // namespace tarvo
