/*
 * Reads a required model and creates that model's nodes below the component's own node.
 */
#include "engine/render/model_root.h"

namespace tarvo {
namespace {

const RegisterComponent<ModelRoot> REGISTRATION("Model");

}  // namespace

void ModelRoot::Describe(Fields& fields) {
  fields.Required("model", model);
}

void ModelRoot::BuildNodes() {
  model->CreateNodes(GetNode());
}

}  // namespace tarvo
