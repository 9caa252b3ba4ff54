#pragma once

#include "engine/render/model.h"
#include "engine/scene/template.h"

namespace tarvo {

/// "Model" in a template: puts the nodes of a model below its own node.
class ModelRoot : public Component, public NodeBuilder {
 public:
  void Describe(Fields& fields) override;
  void BuildNodes() override;

 private:
  std::shared_ptr<Model> model;
};

}  // namespace tarvo
