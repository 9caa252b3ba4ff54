#pragma once

#include "pack/model/blob.h"
#include "pack/model/description.h"
#include "pack/model/skeleton.h"
#include "pack/model/surface.h"

namespace tarvo::pack {

/// The joint that an entry names. Fails when the skeleton has none of that name.
int ReadJoint(const Entry& name, const Skeleton& rig);

/// Turns the "parts" of one shape description into triangles in model space. docs/models.md lists the keys.
class PartReader {
 public:
  PartReader(const Entry& description, const Skeleton& rig) : description(description), rig(rig) {}

  /// The part with all its copies and its mirror image.
  Surface Read(const Entry& part) const;

 private:
  Surface ReadOnce(const Entry& part) const;
  glm::mat4 OriginOf(const Entry& part) const;
  Blob ReadBlob(const Entry& part) const;
  void AddShapes(const Entry& entry, const Entry& part, Blob& blob) const;
  Surface ReadSolid(const Entry& entry, const Finish& look) const;
  Surface ReadMarks(const Entry& part) const;
  Finish ReadFinish(const Entry& entry, Finish inherited = {}) const;
  int JointOf(const Entry& part) const { return part["joint"] ? ReadJoint(part["joint"], rig) : 0; }

  Entry description;
  const Skeleton& rig;
};

}  // namespace tarvo::pack
