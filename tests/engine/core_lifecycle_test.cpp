// Object lifecycle: the order of the moments, end-of-frame destruction, liveness, activation.
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Global because Awake runs inside AddComponent, before the caller could hand the new component a
// log of its own.
std::vector<std::string> g_events;

class Probe : public Component {
public:
    // A probe added straight to an active object logs Awake and OnEnable under this default, since
    // the caller sets its tag only afterwards.
    std::string Tag = "p";
    int Updates = 0;

protected:
    void Awake() override { g_events.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(Tag + ".OnEnable"); }
    void Start() override { g_events.push_back(Tag + ".Start"); }
    void Update() override {
        ++Updates;
        g_events.push_back(Tag + ".Update");
    }
    void LateUpdate() override { g_events.push_back(Tag + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(Tag + ".OnDestroy"); }
};

// Reads a sibling's field in Awake: proves the whole copy stands before any Awake runs.
class ReadsSibling : public Component {
public:
    // −1 means Awake has not run, −2 that the child had no Probe; otherwise it is the length of
    // the child's tag.
    int Seen = -1;

protected:
    void Awake() override {
        auto* child = GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Probe>();
        Seen = child ? static_cast<int>(child->Tag.size()) : -2;
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Earlier tests write to the same global list, so each test starts by emptying it.
    void SetUp() override { g_events.clear(); }
    World world;
    Scene& scene = world.GetScene();
};

TEST_F(LifecycleTest, MomentsRunInOrderAcrossFrames) {
    GameObject* go = scene.CreateObject("a");
    go->AddComponent<Probe>()->Tag = "a";
    // Awake and OnEnable ran at creation with the default tag; Start waits for the next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_events.clear();
    world.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_events.clear();
    world.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrderAndNewComponentsWaitForStart) {
    struct Spawner : Component {
        Scene* S = nullptr;
        bool Done = false;
        void Update() override {
            g_events.push_back("spawner.Update");
            if (!Done) {
                // Set before the object is made, so the spawner creates exactly one.
                Done = true;
                S->CreateObject("late")->AddComponent<Probe>()->Tag = "late";
            }
        }
    };
    scene.CreateObject("s")->AddComponent<Spawner>()->S = &scene;
    scene.CreateObject("b")->AddComponent<Probe>()->Tag = "b";
    world.Frame();
    // Drops the first frame's entries along with the Awake and OnEnable of the late probe, which
    // were logged under the default tag.
    g_events.clear();
    world.Frame();
    // The component made during the first frame's Update starts in this frame, after "b" (creation order).
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Start", "spawner.Update", "b.Update", "late.Update",
                                                  "b.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
    GameObject* go = scene.CreateObject("a");
    auto* p = go->AddComponent<Probe>();
    // Disabled before any frame has run, so Start is still outstanding and has to wait for the
    // component to be enabled.
    p->SetEnabled(false);
    world.RunFrames(3);
    EXPECT_EQ(p->Updates, 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.Start"), 0);
    p->SetEnabled(true);
    world.Frame();
    // Start was put off, not lost: it comes once, in the same frame as the first Update.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.Start"), 1);
    EXPECT_EQ(p->Updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* parent = scene.CreateObject("parent");
    // Switched off before the child exists, so the probe is added to an object that is inactive
    // through its parent and does not wake.
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("child", parent->GetTransform());
    child->AddComponent<Probe>();
    world.Frame();
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    // Activation wakes the child within the call; no frame is needed.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_events.back(), "p.OnDisable");
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched by its parent, which is how it becomes active again
    // together with the parent.
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
    GameObject* root = scene.CreateObject("root");
    GameObject* child = scene.CreateObject("child", root->GetTransform());
    auto* probe = child->AddComponent<Probe>();
    Ref<GameObject> rootRef = root;
    Ref<Probe> probeRef = probe;

    struct Destroyer : Component {
        GameObject* Victim = nullptr;
        bool SeenAliveAfterDestroy = false;
        void Update() override {
            if (!Victim) return;
            Destroy(Victim);
            // Looks at the victim right after the request, inside the same Update, when it must
            // still be alive.
            SeenAliveAfterDestroy = static_cast<bool>(Ref<GameObject>(Victim));
            // The pointer dangles once the frame ends, so it is dropped here.
            Victim = nullptr;
        }
    };
    auto* d = scene.CreateObject("d")->AddComponent<Destroyer>();
    world.Frame(); // starts everything
    // Set after the first frame, so the probe has already started. The destroyer was created after
    // the probe and updates after it, so LateUpdate is the moment that shows a marked object still
    // running.
    d->Victim = root;
    g_events.clear();
    world.Frame();
    EXPECT_TRUE(d->SeenAliveAfterDestroy);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(probeRef);
    // The child ran its Update in the frame it was marked, then left.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    // Only the destroyer's object is left: the child went with its root.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyImmediateRemovesAtOnce) {
    GameObject* go = scene.CreateObject("a");
    go->AddComponent<Probe>();
    Ref<GameObject> ref = go;
    DestroyImmediate(go);
    // Checked with no frame in between, unlike the test of Destroy above.
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_events.back(), "p.OnDestroy");
    world.Frame(); // nothing left to touch the freed object
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = scene.CreateObject("a");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref = p;
    Destroy(p);
    // A component marked with Destroy also stays alive until the frame ends.
    EXPECT_TRUE(ref);
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, TemplateCopyIsCompleteBeforeAwake) {
    auto tmpl = std::make_shared<Template>("thing", [](GameObject& root) {
        // Added before the child exists: if Awake ran right here, the reader would find no child
        // to look at.
        auto* reader = root.AddComponent<ReadsSibling>();
        (void)reader;
        GameObject* child = root.GetScene()->CreateObject("child", root.GetTransform());
        // Outside a template Awake would log "p" first; here the tag is in place before any Awake
        // runs.
        child->AddComponent<Probe>()->Tag = "configured";
        root.GetTransform()->SetLocalPosition({1, 2, 3});
    });
    GameObject* parent = scene.CreateObject("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(tmpl, parent->GetTransform());
    // Seen holds 10, the length of "configured"; the default tag would have given 1.
    EXPECT_EQ(copy->GetComponent<ReadsSibling>()->Seen, static_cast<int>(std::string("configured").size()));
    // The template's scene value was set before Awake, and the local position is kept under the parent.
    EXPECT_EQ(g_events.front(), "configured.Awake");
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), (Vector3{1, 2, 3}));
    // The local (1, 2, 3) is added to the parent's (10, 0, 0).
    EXPECT_EQ(copy->GetTransform()->Position(), (Vector3{11, 2, 3}));
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(LifecycleTest, ComponentLookupWalksUpTheParents) {
    struct Marker : Component {};
    GameObject* root = scene.CreateObject("root");
    root->AddComponent<Marker>();
    GameObject* mid = scene.CreateObject("mid", root->GetTransform());
    GameObject* leaf = scene.CreateObject("leaf", mid->GetTransform());
    // The search passes "mid", which has no Marker, and goes on up to the root.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
    EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);
    // The search downwards begins with the object itself, so the root's own Transform is found
    // before that of a child.
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->GetTransform());
}

TEST_F(LifecycleTest, ClearKeepsObjectsThatSurviveSceneLoads) {
    GameObject* keep = scene.CreateObject("keep");
    keep->DontDestroyOnLoad();
    scene.CreateObject("drop");
    Ref<GameObject> keepRef = keep;
    // Clears within the call: the count below is checked without running a frame.
    scene.Clear();
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

} // namespace
