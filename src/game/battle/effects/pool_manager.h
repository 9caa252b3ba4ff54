#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/battle/effects/pool_object.h"

namespace tarvo {

/// Keeps instances of templates for reuse. It grows when it runs dry and never shrinks. Pooled instances wait
/// below a node of their own, which survives scene loads and goes with this component.
class PoolManager : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Makes the authored list's instances, or the given list's. Only the first call counts.
  void Init() { Init(vfxObjectsPool); }
  void Init(const std::vector<PoolObject>& poolObjects);
  /// Destroys every instance, handed out or not, and starts again from the list.
  void InitializeFromPoolObjects(const std::vector<PoolObject>& poolObjects);
  void Clear();

  /// An active instance. One that is reused still has the local transform that it came back with.
  Node& Spawn(Node& original, Node* parent, bool useWorldPosition = false);
  /// Destroys a node that is not this pool's, and ignores one that is back already.
  void Despawn(Node* instance);
  /// Does nothing if the instance has come back meanwhile, even if it is out again.
  void Despawn(Node* instance, float delay);

  /// The instances that are handed out.
  std::vector<Node*> ActiveObjects() const;

 private:
  struct Loan {
    Handle<Node> instance;
    Handle<Node> original;
    /// 0 while the instance is in the pool.
    std::uint64_t number = 0;
  };

  void OnDestroy() override;
  Node& Storage();
  Loan* Find(const Node* instance);
  Routine DespawnLater(Handle<Node> instance, float delay);

  std::vector<PoolObject> vfxObjectsPool;
  /// The latest to have come back is last.
  std::vector<Loan> loans;
  std::uint64_t lastLoanNumber = 0;
  Handle<Node> poolStorage;
  bool isInitialized = false;
};

}  // namespace tarvo
