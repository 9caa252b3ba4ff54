/*
 * Builds nodes from JSON templates and checks what ends up in their components. Gadget has a field
 * of each kind under test, and Limb makes a child while nodes are being built. Tests mount
 * templates or packages by name, spawn or instantiate them, then read the fields back through the
 * node tree. The later tests cover slots, authored listeners and the messages of rejected
 * templates.
 */
#include "engine/assets/package.h"
#include "probe.h"

namespace tarvo {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// SizeAtCreation stays at -1 until OnCreate copies Size into it. It thus shows both whether the
// component was created and whether its fields were filled in before that.
class Gadget : public Component {
 public:
  void Describe(Fields& fields) override {
    fields.Optional("size", Size);
    fields.Optional("tint", Tint);
    fields.Optional("target", Target);
    fields.Optional("peers", Peers);
    fields.Optional("onUse", onUse);
    // Makes the method callable by name, from an authored "onUse" entry as well as through
    // SendMessage.
    fields.Handler("Exposed_Grow", &Gadget::Exposed_Grow);
  }
  void Exposed_Grow(int amount) { Size += amount; }

  int Size = 0;
  int SizeAtCreation = -1;
  Color Tint;
  Handle<Node> Target;
  std::vector<Handle<Gadget>> Peers;
  AuthoredEvent<int> onUse;

 private:
  void OnCreate() override { SizeAtCreation = Size; }
};

// The child has its name from a field, so it exists only after Limb has been read. A reference
// such as "@Bone" can be resolved only once BuildNodes has run.
class Limb : public Component, public NodeBuilder {
 public:
  void Describe(Fields& fields) override { fields.Required("bone", bone); }
  void BuildNodes() override { GetNode().CreateChild(bone); }

 private:
  std::string bone;
};

const RegisterComponent<Gadget> GADGET("Gadget");
const RegisterComponent<Limb> LIMB("Limb");

// Adds no fields of its own, so whatever a template sets on it goes through the Describe it
// inherits.
class FancyGadget : public Gadget {};
const RegisterComponent<FancyGadget> FANCY_GADGET("FancyGadget");
// Lets templates that say "Trinket" get a FancyGadget.
const RegisterStandIn ALL_TRINKETS("Trinket", "FancyGadget");

using TemplateTest = EngineTest;

TEST_F(TemplateTest, APartIsOverlaidByStylesAndThenByItsUser) {
  MountTemplates({
      {"ui/theme/look",
       R"({"colors": {"ink": "#102030"}, "inked": {"Gadget": {"tint": "ink/0.5", "size": 2}}})"},
      {"parts/box", R"({"tag": "Box", "Gadget": {"size": 1, "target": "@Lid"}, "children": [
         {"name": "Lid", "position": [0, 1, 0], "Gadget": {}, "children": [{"name": "Knob"}]}]})"},
  });
  // Size is 1 in the part, 2 in the style and 3 here, and the last one wins. Children are matched
  // by name, so Lid is changed in place while Extra is appended; a null component is removed, and
  // "overrides" reaches Knob without spelling out its path.
  Node& root = Spawn(R"({"layer": "UI", "children": [
    {"use": "parts/box", "style": "inked", "Gadget": {"size": 3, "enabled": false},
     "children": [{"name": "Lid", "scale": 2, "Gadget": null}, {"name": "Extra"}],
     "overrides": {"Knob": {"active": false}}}]})");

  Node& box = *root.Find("box");
  const Gadget& gadget = *box.Get<Gadget>();
  EXPECT_EQ(gadget.SizeAtCreation, 3);
  // The style's "ink/0.5" is the named colour at half alpha, and 0.5 of 255 rounds to 128, or 80
  // in hex.
  EXPECT_EQ(gadget.Tint.ToHex(), "#10203080");
  EXPECT_FALSE(gadget.IsEnabled());
  EXPECT_THAT(box.Children(), ElementsAre(gadget.Target.Get(), box.Find("Extra")));
  // The user's scale of 2 joins the part's own position: x becomes 1 * 2, and y comes from the
  // offset of 1.
  EXPECT_EQ(gadget.Target->TransformPoint({1, 0, 0}), Vec3(2, 1, 0));
  EXPECT_EQ(gadget.Target->Get<Gadget>(), nullptr);
  EXPECT_FALSE(box.Find("Lid/Knob")->IsActiveSelf());
  EXPECT_EQ(box.Find("Lid/Knob")->Layer(), Layers::UI);
  EXPECT_THAT(Scene::FindAllWithTag("Box"), ElementsAre(&box));
}

TEST_F(TemplateTest, ReferencesFindTheNearestNodeAndFollowItIntoClones) {
  // There are two nodes called Icon, and A must get its own child rather than the one beside it.
  // "@Bone" names a node that no JSON lists, since B's Limb creates it.
  Node& root = Spawn(R"({"Gadget": {"target": "@Bone"}, "children": [
    {"name": "A", "Gadget": {"target": "@Icon", "peers": ["@.", "@B", "@.."]}, "children": [{"name": "Icon"}]},
    {"name": "B", "Gadget": {"target": "@A/Icon"}, "Limb": {"bone": "Bone"}},
    {"name": "Icon"}]})");
  Gadget& a = *root.Find("A")->Get<Gadget>();
  Gadget& b = *root.Find("B")->Get<Gadget>();
  EXPECT_EQ(a.Target, root.Find("A/Icon"));
  EXPECT_EQ(b.Target, root.Find("A/Icon"));
  EXPECT_THAT(root.Find("B")->Children(), ElementsAre(root.Get<Gadget>()->Target.Get()));

  a.Size = 7;
  Gadget& copy = Instantiate(a, &root);
  EXPECT_EQ(copy.SizeAtCreation, 7);
  EXPECT_EQ(copy.Target, copy.GetNode().Find("Icon"));
  // References inside the copied subtree move to the copy, while those to B and the parent lie
  // outside it and keep their targets.
  EXPECT_THAT(copy.Peers, ElementsAre(&copy, &b, root.Get<Gadget>()));
}

TEST_F(TemplateTest, TemplatesMayNameEachOtherAndStayOutOfTheScene) {
  MountTemplates({{"ping", R"({"Gadget": {"size": 1, "peers": ["pong"]}})"},
                  {"pong", R"({"Gadget": {"size": 2, "peers": ["ping"]}})"}});
  const Handle<Gadget> pong = Instantiate<Gadget>("ping").Peers.front();
  // The peer is the template itself and not an instance, so its OnCreate has not run and the scene
  // search below counts one Gadget.
  EXPECT_EQ(pong->SizeAtCreation, -1);
  EXPECT_EQ(Scene::FindComponents<Gadget>(Search::IncludeInactive).size(), 1u);
  EXPECT_THROW(pong->GetNode().Destroy(), std::logic_error);
  EXPECT_EQ(Instantiate(pong).SizeAtCreation, 2);
  EXPECT_EQ(Templates::Find("pang"), nullptr);
}

TEST_F(TemplateTest, PlainDataMayNameATemplateWhichLastsAsLongAsItsPackage) {
  const auto package = Package::FromEntries(
      "toys", {{.Path = "top", .Kind = "template", .Bytes = R"({"Gadget": {"size": 4}})"}});
  const auto top = FromJson<Handle<Gadget>>("toys:top");
  const Gadget& instance = Instantiate(top);
  // Plain data has no node around it from which "@top" could be looked up.
  EXPECT_THROW(FromJson<Handle<Gadget>>("@top"), JsonError);

  package->Unload(true);
  RunFrames();
  EXPECT_FALSE(top);
  EXPECT_EQ(instance.Size, 4);
}

TEST_F(TemplateTest, APartOfAnotherPackageBringsItsOwnPartsAndAssets) {
  const auto toys = Package::FromEntries(
      "toys",
      {{.Path = "top", .Kind = "template", .Bytes = R"({"Gadget": {"size": 4}})"},
       {.Path = "box", .Kind = "template", .Bytes = R"({"use": "top", "Gadget": {"peers": ["top"]}})"}});
  const Gadget& box = *Spawn(R"({"use": "toys:box"})").Get<Gadget>();
  EXPECT_EQ(box.Size, 4);
  EXPECT_EQ(box.Peers.at(0)->Size, 4);
  // A bare "top" is found from inside the toys package, but a template outside it has to write
  // "toys:top".
  EXPECT_THROW(Spawn(R"({"Gadget": {"peers": ["top"]}})"), TemplateError);
  toys->Unload(true);
}

TEST_F(TemplateTest, SlotsReachIntoPartsAndSubclassesKeepInheritedFields) {
  MountTemplates({{"inner", R"({"slots": {"size": "Gadget.size"}, "Gadget": {"size": 1}})"},
                  {"outer", R"({"slots": {"both": ["Gadget.size", "Inner:size"]}, "Gadget": {},
                                "children": [{"name": "Inner", "use": "inner"}]})"}});
  // One value enters by the slot "both" and goes to the root's own Gadget and, through the slot
  // "size" of the inner part, to the child's. "as" swaps the class and keeps the fields.
  Node& root = Spawn(R"({"use": "outer", "both": 7, "Gadget": {"as": "FancyGadget"}})");
  EXPECT_EQ(Handle<FancyGadget>(root.Get<FancyGadget>())->Size, 7);
  EXPECT_EQ(root.Find("Inner")->Get<Gadget>()->Size, 7);
  EXPECT_NE(Spawn(R"({"Trinket": {}})").Get<FancyGadget>(), nullptr);
  EXPECT_THROW(Spawn(R"({"use": "inner", "both": 7})"), TemplateError);
}

TEST_F(TemplateTest, AuthoredListenersAreSwitchedApartFromSubscribers) {
  Node& root = Spawn(R"({"children": [{"name": "Far", "Gadget": {}}, {"name": "Near", "Gadget": {
    "onUse": ["Gadget.Exposed_Grow", {"call": "Gadget.Exposed_Grow", "on": "@Far", "with": 100}]}}]})");
  Gadget& near = *root.Find("Near")->Get<Gadget>();
  int heard = 0;
  near.onUse.Subscribe([&](int amount) { heard += amount; });

  // Near, Far and heard go to 1, 100 and 1. With listener 0 off, the next call gives 1, 200 and 3.
  // Clear drops the subscriber but not the authored listeners, so the third gives 1, 300 and 3,
  // and the message then brings Near to 11.
  near.onUse(1);
  near.onUse.SetAuthoredEnabled(0, false);
  near.onUse(2);
  near.onUse.Clear();
  near.onUse(4);
  near.GetNode().SendMessage("Exposed_Grow", 10);
  EXPECT_EQ(near.onUse.AuthoredCount(), 2);
  EXPECT_EQ(near.Size, 11);
  EXPECT_EQ(root.Find("Far")->Get<Gadget>()->Size, 300);
  EXPECT_EQ(heard, 3);
}

TEST_F(TemplateTest, AMistakeNamesTheFileTheNodeAndTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("Gizmo": {})", "Gizmo: is not a known component"},
      {R"("Gadget": {"sise": 1})", "sise: is not a known field"},
      {R"("Gadget": {"size": "big"})", "size"},
      {R"("Gadget": {"tint": "mauve"})", "mauve"},
      {R"("Gadget": {"target": "@Nowhere"})", "no node '@Nowhere'"},
      {R"("Gadget": {"target": "no/such"})", "no/such"},
      {R"("Gadget": {"peers": ["@.."]})", "has no component"},
      {R"("Gadget": {"onUse": "Gadget.Exposed_Shrink"})", "no handler 'Exposed_Shrink'"},
      {R"("Gadget": {"onUse": "Limb.Exposed_Grow"})", "no component Limb"},
      {R"("Limb": {})", "bone: is missing"},
      {R"("layer": "Sky")", "Sky"},
      {R"("position": [1, 2])", "3 items"},
      {R"("style": "plaid")", "no style 'plaid'"},
      {R"("use": "no/such")", "no template 'no/such'"},
      {R"("use": "broken")", "includes itself"},
      {R"("overrides": {"Ghost": {}})", "no node 'Ghost'"},
  };
  for (const auto& [mistake, reason] : cases) {
    SCOPED_TRACE(mistake);
    // The mistake is pasted into a child called Culprit, so the message has to name the node at
    // fault and not just the file. Mounting "broken" again replaces the previous case.
    MountTemplates({{"broken", R"({"children": [{"name": "Culprit", )" + mistake + "}]}"}});
    EXPECT_THAT([] { Instantiate("broken"); },
                testing::ThrowsMessage<TemplateError>(
                    AllOf(HasSubstr("broken.json"), HasSubstr("Culprit"), HasSubstr(reason))));
    // A failed build must leave no half-made nodes in the scene.
    EXPECT_TRUE(Scene::Roots().empty());
  }
}

}  // namespace
}  // namespace tarvo
