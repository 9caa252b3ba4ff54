/*
 * Lends out node instances and takes them back, with one Loan record for each. Spawn reuses a
 * returned instance or makes one, and gives its record a fresh number; Despawn sets the number
 * back to 0 and parks the node below the storage node. Delayed returns compare these numbers to
 * tell whether the same loan is still running.
 */
#include "game/battle/effects/pool_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<PoolManager> REGISTRATION("PoolManager");

}  // namespace

void PoolManager::Describe(Fields& fields) {
  fields.Optional("vfxObjectsPool", vfxObjectsPool);
}

void PoolManager::OnDestroy() {
  if (poolStorage) poolStorage->Destroy();
}

Node& PoolManager::Storage() {
  if (!poolStorage) {
    poolStorage = Node::Create("PoolStorage");
    poolStorage->KeepAcrossScenes();
    poolStorage->SetActive(false);  // So that nothing made in advance starts to play.
  }
  return *poolStorage;
}

void PoolManager::Init(const std::vector<PoolObject>& poolObjects) {
  if (!std::exchange(isInitialized, true)) InitializeFromPoolObjects(poolObjects);
}

void PoolManager::InitializeFromPoolObjects(const std::vector<PoolObject>& poolObjects) {
  Clear();
  for (const auto& [original, amount] : poolObjects) {
    for (int made = 0; made < amount; ++made) {
      Node& instance = Instantiate(*original, &Storage());
      // The storage hides it already, but its own switch must be off too, or it would start in
      // Spawn as soon as it got an active parent.
      instance.SetActive(false);
      loans.push_back({instance, original});
    }
  }
}

void PoolManager::Clear() {
  for (const Loan& loan : std::exchange(loans, {})) {
    if (loan.instance) loan.instance->Destroy();
  }
}

Node& PoolManager::Spawn(Node& original, Node* parent, bool useWorldPosition) {
  // An instance dies with whatever it was lent to, and is of no more use once its template is unloaded.
  std::erase_if(loans, [](const Loan& loan) {
    // Number 0 limits this to instances at rest; one that is still out is left alone until it
    // comes back.
    const bool isOrphan = loan.instance && !loan.original && loan.number == 0;
    if (isOrphan) loan.instance->Destroy();
    return !loan.instance || isOrphan;
  });

  // Searches from the back, so the instance returned last is reused first.
  const auto pooled = std::find_if(loans.rbegin(), loans.rend(), [&original](const Loan& loan) {
    return loan.number == 0 && loan.original == &original && !loan.instance->IsBeingDestroyed();
  });
  Node& instance = pooled != loans.rend() ? *pooled->instance : Instantiate(original, &Storage());
  // The counter is raised before use, so the first loan is number 1 and 0 stays free to mean "in
  // the pool".
  Loan* loan = Find(&instance);
  (loan ? *loan : loans.emplace_back(Loan{instance, original})).number = ++lastLoanNumber;
  instance.SetParent(parent, useWorldPosition ? Keep::World : Keep::Local);
  instance.SetActive(true);
  return instance;
}

void PoolManager::Despawn(Node* instance) {
  if (!instance) return;
  Loan* loan = Find(instance);
  if (loan && loan->number == 0) return;
  if (loan) {
    loan->number = 0;
    // Moves the record to the end: returning A from A, B, C leaves B, C, A. From here on `loan`
    // points at a different record, so below it only tells whether there was one.
    std::rotate(loan, loan + 1, loans.data() + loans.size());
  }
  instance->SetActive(false);
  if (loan) {
    instance->SetParent(&Storage(), Keep::Local);
  } else {
    instance->Destroy();
  }
}

void PoolManager::Despawn(Node* instance, float delay) {
  StartRoutine(DespawnLater(instance, delay));
}

Routine PoolManager::DespawnLater(Handle<Node> instance, float delay) {
  // If loan 5 is returned and the instance goes out again as loan 8, the numbers differ and the
  // new loan is left alone. The record is looked up afresh after the wait because records move
  // within the list.
  const auto loanNumber = [&] { return Find(instance) ? Find(instance)->number : 0; };
  const std::uint64_t asked = loanNumber();
  co_await Seconds(delay);
  if (loanNumber() == asked) Despawn(instance);
}

PoolManager::Loan* PoolManager::Find(const Node* instance) {
  const auto found =
      std::ranges::find_if(loans, [instance](const Loan& loan) { return loan.instance == instance; });
  // A record whose instance is gone would match null, so null is refused. The pointer is good only
  // until `loans` changes.
  return instance && found != loans.end() ? &*found : nullptr;
}

std::vector<Node*> PoolManager::ActiveObjects() const {
  std::vector<Node*> active;
  for (const Loan& loan : loans) {
    if (loan.number != 0 && loan.instance) active.push_back(loan.instance);
  }
  return active;
}

}  // namespace tarvo
