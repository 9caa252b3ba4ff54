/*
 * Pins the order in which a frame runs its steps, and the life of nodes and components: creation,
 * activation, deferred and immediate destruction, lookup, transforms and scene loads. Probes write
 * the name of each hook to a trace, which the tests take and compare as one string. Taking the
 * trace also empties it, so each comparison covers only what happened since the one before.
 */
#include "engine/scene/mailbox.h"
#include "probe.h"

namespace tarvo {
namespace {

using Nodes = TracedTest;
using testing::ElementsAre;
using testing::HasSubstr;

MATCHER_P(IsNear, expected, "") {
  *result_listener << ToJson(arg).Dump() << " against " << ToJson(expected).Dump();
  // Allows for rounding, as the transforms compared with it go through several float operations.
  return glm::distance(arg, expected) < 1e-3f;
}

// Resumes twice in a frame: after the updates, and again once everything has been rendered.
Routine MarkFrame(Trace* trace) {
  co_await NextFrame();
  trace->Add("routine");
  co_await EndOfFrame();
  trace->Add("end");
}

TEST_F(Nodes, AFrameRunsItsStepsInOneOrder) {
  for (const auto& [value, name] : EnumEntries<Phase>()) {
    Engine::On(static_cast<Phase>(value)).Subscribe([this, name = name] { Add(std::string(name)); });
  }
  Probe& probe = AddProbe(Node::Create("a"));
  EXPECT_EQ(Take(), "create enable");

  probe.StartRoutine(MarkFrame(this));
  // Only marks the node. The probe still gets its start, update and late hooks in the coming frame
  // and is destroyed at its end, before FrameEnded.
  probe.GetNode().Destroy();
  Input::QueueKey(Key::Space, true);
  // Reports whether the queued key has arrived, which shows that input is processed before the
  // mailbox is emptied.
  Engine::GetMailbox()->Post([this] { Add(Input::WasPressed(Key::Space) ? "mail" : "mail-before-input"); });
  RunFrames();
  EXPECT_EQ(
      Take(),
      "mail Answers Pointers start update routine Animation late Effects Layout Render end disable destroy "
      "FrameEnded");
}

TEST_F(Nodes, HooksFollowTheNodeAndTheEnabledFlag) {
  Node& parent = Node::Create("parent");
  // Under an inactive parent a component gets no hook at all, not even create.
  parent.SetActive(false);
  Probe& probe = AddProbe(parent.CreateChild("child"));
  probe.SetEnabled(false);
  EXPECT_EQ(Take(), "");

  // Activation creates the disabled probe but neither enables nor starts it.
  parent.SetActive(true);
  RunFrames();
  EXPECT_EQ(Take(), "create");

  probe.SetEnabled(true);
  RunFrames();
  parent.SetActive(false);
  // Moving out from under the inactive parent makes the node active again. The probe is enabled a
  // second time, but start does not repeat.
  probe.GetNode().SetParent(nullptr);
  RunFrames();
  EXPECT_EQ(Take(), "enable start update late disable enable update late");

  Engine::Current().SetPaused(true);
  Engine::Current().SetPaused(false);
  RestartEngine();
  EXPECT_EQ(Take(), "pause resume quit disable destroy");
  EXPECT_TRUE(Scene::Roots().empty());
}

TEST_F(Nodes, WhatAnUpdateMakesStartsBeforeItIsDrawnAndUpdatesFromTheNextFrame) {
  Node::Create("maker").Add<Probe>([this](const std::string& hook) {
    // Acts in the first frame only. The maker's own hooks leave no trace, so the words below all
    // come from the node it made, which has missed this frame's update.
    if (hook == "update" && Time::FrameCount() == 1) AddProbe(Node::Create("made"));
  });
  RunFrames();
  EXPECT_EQ(Take(), "create enable start late");
}

TEST_F(Nodes, MayBeDestroyedFromAnyOfTheirOwnHooks) {
  const std::pair<std::string, std::string> cases[] = {
      {"create", "create destroy"},
      {"enable", "create enable disable destroy"},
      {"start", "create enable start disable destroy"},
      {"update", "create enable start update disable destroy"},
      {"disable", "create enable start update late disable destroy"},
      {"destroy", "create enable start update late disable destroy"},
  };
  for (const auto& [fatalHook, expected] : cases) {
    SCOPED_TRACE(fatalHook);
    const Handle<Node> parent = Node::Create("parent");
    Node& child = parent->CreateChild("child");
    // The parent is destroyed from inside the hook, while the engine is still working on the
    // child. Each hook may run only once, even if disable or destroy is the one that does it.
    const Handle<Probe> probe = child.Add<Probe>([&, fatalHook = fatalHook](const std::string& hook) {
      Add(hook);
      if (hook == fatalHook) parent->DestroyNow();
    });
    // For create and enable the child is already gone here, and its reference must not be used.
    // The empty handle tells.
    if (probe) child.Destroy();
    RunFrames(2);
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(parent || probe);
  }
}

TEST_F(Nodes, HandlesEmptyAtTheEndOfTheFrameAndAFailedHookStopsNoOther) {
  const Handle<Node> doomed = Node::Create("doomed").CreateChild("child");
  Node::Create("user").Add<Probe>([=](const std::string& hook) {
    // Throws as soon as the handle is empty. The error names this node, and the bystander's hooks
    // go on.
    if (hook == "update") doomed->SetTag("seen");
  });
  AddProbe(Node::Create("bystander"));
  doomed->Parent()->DestroyAfter(0.5f);

  RunSeconds(0.45);
  ASSERT_TRUE(doomed);
  // The handle empties at the end of a frame, after that frame's updates. So just the one frame
  // run below meets it empty, which gives exactly one error.
  WaitUntil([&] { return !doomed; });
  Take();
  RunFrames();
  EXPECT_EQ(Take(), "update late");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'user'")));
}

TEST_F(Nodes, ARemovedComponentLeavesItsNodeAndItsSiblingsRunning) {
  Node& node = Node::Create("node");
  const Handle<Probe> first = AddProbe(node, "a.");
  Probe& second = AddProbe(node, "b.");
  RunFrames();
  Take();
  // Takes effect at the end of the frame: the first probe still gets update and late, then disable
  // and destroy, and the second frame belongs to the other alone.
  first->RemoveFromNode();
  RunFrames(2);
  EXPECT_EQ(Take(), "a.update b.update a.late b.late a.disable a.destroy b.update b.late");
  EXPECT_FALSE(first);
  EXPECT_THAT(node.GetAll<Probe>(), ElementsAre(&second));
}

TEST_F(Nodes, AreOrderedAndFound) {
  Node& root = Node::Create("root");
  Node& a = root.CreateChild("a");
  Node& b = root.CreateChild("b");
  Node& c = root.CreateChild("c");
  Node& deep = a.CreateChild("b");
  Probe& hidden = deep.Add<Probe>();
  deep.SetActive(false);

  c.SetAsFirstSibling();
  // An index past the end means last. From a, b, c the order becomes c, a, b and then c, b, a.
  a.SetSiblingIndex(9);
  EXPECT_THAT(root.Children(), ElementsAre(&c, &b, &a));
  EXPECT_EQ(root.FindDescendant("b"), &b);
  // A path finds inactive nodes too, whereas a scene search skips them unless told otherwise.
  EXPECT_EQ(c.Find("../a/b"), &deep);
  EXPECT_EQ(Scene::Find("a/b"), nullptr);
  EXPECT_EQ(Scene::Find("a/b", Search::IncludeInactive), &deep);
  EXPECT_EQ(root.GetInChildren<Probe>(), nullptr);
  EXPECT_EQ(Scene::FindComponent<Probe>(Search::IncludeInactive), &hidden);
  // A node cannot be moved below its own descendant, which would close a loop.
  EXPECT_THROW(root.SetParent(&deep), std::logic_error);
}

TEST_F(Nodes, EulerAnglesApplyZThenXThenYInLeftHandedSpace) {
  EXPECT_THAT(FromEuler(0, 90, 0) * AXIS_FORWARD, IsNear(AXIS_RIGHT));
  EXPECT_THAT(FromEuler(90, 0, 0) * AXIS_FORWARD, IsNear(-AXIS_UP));
  // Traced: Z turns right to up, X turns up to forward, and Y turns forward to right again.
  EXPECT_THAT(FromEuler(90, 90, 90) * AXIS_RIGHT, IsNear(AXIS_RIGHT));
  EXPECT_THAT(FromEuler(90, 0, 90) * AXIS_RIGHT, IsNear(AXIS_FORWARD));
  // At 90 and 270 degrees about X, the turns about Y and Z share an axis and many angles give the
  // same rotation. The expected result has Z = 0.
  for (const Vec3 angles :
       {Vec3(0), Vec3(10, 200, 300), Vec3(300, 0, 45), Vec3(90, 30, 0), Vec3(270, 30, 0)}) {
    EXPECT_THAT(ToEuler(FromEuler(angles)), IsNear(angles));
  }
  // Straight up and down are the edge cases, being parallel to the usual up direction.
  for (const Vec3 direction : {Vec3(1, 2, 3), AXIS_UP, -AXIS_UP}) {
    EXPECT_THAT(LookRotation(direction) * AXIS_FORWARD, IsNear(Normalized(direction)));
  }
}

TEST_F(Nodes, KeepTheirPlaceInTheWorldUnderAMirroredParent) {
  Node& mirror = Node::Create("mirror");
  mirror.SetLocalPosition({5, 0, 0});
  mirror.SetLocalEuler({0, 0, 90});
  mirror.SetLocalScale({-2, 2, 2});
  Node& node = Node::Create("node");
  node.SetPosition({1, 2, 3});
  node.SetEuler({20, 30, 40});
  const Node& tip = node.CreateChild("tip");
  const Vec3 before = tip.TransformPoint({1, 2, 3});

  // Keeps the world transform by changing the local one: under a scale of (-2, 2, 2) the node
  // needs (-0.5, 0.5, 0.5).
  node.SetParent(&mirror);
  EXPECT_THAT(tip.TransformPoint({1, 2, 3}), IsNear(before));
  EXPECT_THAT(tip.InverseTransformPoint(before), IsNear(Vec3(1, 2, 3)));
  EXPECT_THAT(node.LocalScale(), IsNear(Vec3(-0.5, 0.5, 0.5)));
  EXPECT_THAT(node.Euler(), IsNear(Vec3(20, 30, 40)));

  // One unit more in x moves the tip from (1, 2, 3) to (2, 2, 3), through two levels of parents.
  mirror.SetLocalPosition({6, 0, 0});
  EXPECT_THAT(tip.Position(), IsNear(Vec3(2, 2, 3)));
}

TEST_F(Nodes, ASceneLoadReplacesAllButTheKeptAndAFailedOneChangesNothing) {
  MountTemplates(
      {{"scenes/arena", R"({"children": [{"name": "Floor"}]})"}, {"scenes/bad", R"({"Nope": {}})"}});
  const Handle<Node> kept = Node::Create("kept");
  const Handle<Node> passing = Node::Create("passing");
  kept->KeepAcrossScenes();

  const auto failed = Scene::LoadAsync("bad");
  RunFrames();
  // A failed load also counts as done, and the passing node shows that the old scene was left in
  // place.
  EXPECT_TRUE(failed->IsDone && !failed->Error.empty() && passing);
  EXPECT_EQ(TakeErrors().size(), 1u);

  const auto load = Scene::LoadAsync("arena");
  // Nothing is replaced at the call itself; the load takes place in the next frame.
  EXPECT_FALSE(load->IsDone);
  RunFrames();
  EXPECT_TRUE(load->IsDone && kept && !passing);
  EXPECT_EQ(Scene::ActiveName(), "arena");
  EXPECT_NE(Scene::Find("arena/Floor"), nullptr);
}

}  // namespace
}  // namespace tarvo
