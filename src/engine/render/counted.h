#pragma once

#include <vector>

namespace tarvo {

/// A base that keeps a list of all objects of a class, for finding leaks and measuring memory. Main thread
/// only.
template <class T>
class Counted {
 public:
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  static std::vector<const T*> All() {
    std::vector<const T*> all;
    for (const Counted* object = newest; object; object = object->older)
      all.push_back(static_cast<const T*>(object));
    return all;
  }

 protected:
  Counted() : older(newest) {
    if (older) older->newer = this;
    newest = this;
  }

  ~Counted() {
    if (older) older->newer = newer;
    (newer ? newer->older : newest) = older;
  }

 private:
  // Linked through the objects themselves, so that static ones may end in any order.
  static inline Counted* newest = nullptr;

  Counted* older;
  Counted* newer = nullptr;
};

}  // namespace tarvo
