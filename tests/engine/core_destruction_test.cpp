// Destruction that callbacks reach into: each component leaves once, nothing is freed twice, and
// an immediate destruction or a move asked for while the scene is busy waits until it is safe.
#include "engine/core/InterfaceRef.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "support/engine/EngineChecks.h"
#include "support/engine/SceneTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Logs its end and runs what the case asks of it at one of its moments.
class Part : public Component {
public:
    std::string Tag;
    // Has to be set before the part is destroyed, because OnDestroy writes through it unchecked.
    Events* Log = nullptr;
    // Hooks are optional and receive the part itself, so an act can install behaviour on parts
    // that already exist.
    std::function<void(Part&)> OnUpdate, OnDisabled, OnDestroyed;

protected:
    void Update() override {
        if (OnUpdate) OnUpdate(*this);
    }
    void OnDisable() override {
        if (OnDisabled) OnDisabled(*this);
    }
    void OnDestroy() override {
        // Logged before the hook runs, so whatever the hook destroys appears after this part.
        Log->push_back(Tag + ".OnDestroy");
        if (OnDestroyed) OnDestroyed(*this);
    }
};

struct DestructionTest : test::SceneTest {
    Events log;

    // The tag and log are filled in right after creation; the hooks stay empty until a case's act
    // sets them.
    Part* Add(GameObject* obj, const char* tag) {
        auto* p = obj->AddComponent<Part>();
        p->Tag = tag;
        p->Log = &log;
        return p;
    }
};

struct Case {
    const char* name;
    // Builds on object "o" with parts a and b (and child "kid" with part k); returns the act.
    std::function<void(DestructionTest&, GameObject* o, Part* a, Part* b, GameObject* kid)> act;
    // The whole log after the act and two frames, so a second OnDestroy of any part would show up
    // as an extra entry.
    Events expected;
    // Whether "o", and "kid" with it, is gone at the end.
    bool objectLeaves;
    const char* warning; // a log line the scene must write, or null
};

TEST_F(DestructionTest, CallbacksThatDestroyMoreFreeEverythingOnce) {
    const Case cases[] = {
        {"a component marked, then its object destroyed at once",
         [](DestructionTest&, GameObject* o, Part* a, Part*, GameObject*) {
             Destroy(a);
             // The object takes its marked component along at once; the mark left on "a" must not
             // lead to a second destruction in the next frame.
             DestroyImmediate(o);
         },
         {"a.OnDestroy", "b.OnDestroy", "k.OnDestroy"},
         true,
         nullptr},
        {"an OnDestroy marks a sibling while its object goes",
         [](DestructionTest&, GameObject* o, Part* a, Part* b, GameObject*) {
             // "b" is leaving with the object anyway, so the extra mark changes nothing and calls
             // for no warning.
             a->OnDestroyed = [b](Part&) { Destroy(b); };
             Destroy(o);
         },
         {"a.OnDestroy", "b.OnDestroy", "k.OnDestroy"},
         true,
         nullptr},
        {"an OnDestroy destroys a marked sibling at once",
         [](DestructionTest&, GameObject*, Part* a, Part* b, GameObject*) {
             // Both parts are already marked when "a" asks for "b" at once. The request is
             // answered with a warning, "b" still leaves once, and the object and its child stay.
             a->OnDestroyed = [b](Part&) { DestroyImmediate(b); };
             Destroy(a);
             Destroy(b);
         },
         {"a.OnDestroy", "b.OnDestroy"},
         false,
         "use Destroy"},
        {"an OnDestroy marks itself while its object goes",
         [](DestructionTest&, GameObject* o, Part* a, Part*, GameObject*) {
             a->OnDestroyed = [](Part& self) { Destroy(&self); };
             Destroy(o);
         },
         {"a.OnDestroy", "b.OnDestroy", "k.OnDestroy"},
         true,
         nullptr},
        {"a component's OnDestroy destroys its own object at once",
         [](DestructionTest&, GameObject*, Part* a, Part*, GameObject*) {
             // Only "a" was marked, but its callback dooms the whole object, so "b" and the
             // child's part follow it.
             a->OnDestroyed = [](Part& self) { DestroyImmediate(self.GetGameObject()); };
             Destroy(a);
         },
         {"a.OnDestroy", "b.OnDestroy", "k.OnDestroy"},
         true,
         "use Destroy"},
        {"an Update destroys its object at once: it waits for the end of the frame",
         [](DestructionTest&, GameObject*, Part* a, Part* b, GameObject*) {
             a->OnUpdate = [b](Part& self) {
                 DestroyImmediate(self.GetGameObject());
                 // Installed while "a" is updating. "b" updates later in the same frame, so its
                 // entry proves that the object was still alive after the request.
                 b->OnUpdate = [](Part& later) { later.Log->push_back("b.Update after"); };
             };
         },
         {"b.Update after", "a.OnDestroy", "b.OnDestroy", "k.OnDestroy"},
         true,
         "use Destroy"},
        {"an OnDisable adds a child to its doomed object",
         [](DestructionTest& t, GameObject* o, Part* a, Part*, GameObject*) {
             a->OnDisabled = [&t, o](Part&) {
                 // The child joins while its parent is being torn down, and its OnDestroy in the
                 // log shows that it is not left behind.
                 t.Add(t.scene.CreateObject("late", o->GetTransform()), "late");
             };
             Destroy(o);
         },
         {"a.OnDestroy", "b.OnDestroy", "k.OnDestroy", "late.OnDestroy"},
         true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the cases, and the clean-up of the previous case may have written
        // to it.
        log.clear();
        GameObject* o = scene.CreateObject("o");
        Part* a = Add(o, "a");
        Part* b = Add(o, "b");
        GameObject* kid = scene.CreateObject("kid", o->GetTransform());
        Add(kid, "k");
        // The plain pointers dangle once the objects are freed; the references can still be asked
        // whether their targets live.
        Ref<GameObject> objRef = o, kidRef = kid;
        Ref<Part> aRef = a, bRef = b;
        world.Frame();
        // Capturing starts after the set-up, so the check for an empty log covers only the act and
        // the frames after it.
        LogCapture capture;
        c.act(*this, o, a, b, kid);
        world.Frame();
        // By now all that was marked has gone; a second frame would bring out a leftover mark or a
        // stale pointer.
        world.Frame();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(aRef);
        EXPECT_FALSE(bRef);
        EXPECT_EQ(static_cast<bool>(objRef), !c.objectLeaves);
        EXPECT_EQ(static_cast<bool>(kidRef), !c.objectLeaves);
        if (c.warning)
            EXPECT_TRUE(capture.Contains(c.warning, LogLevel::Warning));
        else
            EXPECT_TRUE(capture.Lines().empty());
        // Comes after the comparison, because destroying the remaining object logs "k.OnDestroy"
        // as well.
        if (objRef) DestroyImmediate(objRef.Get());
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
}

TEST_F(DestructionTest, AMoveAskedForDuringATeardownWaitsAndNeverLeavesADanglingParent) {
    GameObject* doomed = scene.CreateObject("doomed");
    GameObject* kid = scene.CreateObject("kid", doomed->GetTransform());
    GameObject* outsider = scene.CreateObject("outsider");
    Part* p = Add(doomed, "p");
    // Runs in the middle of the teardown, when changing the tree would disturb the walk over it.
    // Both requests are put off and a warning is logged.
    p->OnDestroyed = [kid, outsider](Part& self) {
        kid->GetTransform()->SetParent(nullptr);                         // would leave the doomed tree
        outsider->GetTransform()->SetParent(self.GetTransform(), false); // would join it
    };
    Ref<GameObject> kidRef = kid, outsiderRef = outsider;
    LogCapture capture;
    DestroyImmediate(doomed);
    EXPECT_TRUE(capture.Contains("destroying objects", LogLevel::Warning));
    EXPECT_FALSE(kidRef); // went with its parent: the move came too late
    // Stops here if the outsider is gone, since the lines below use its plain pointer.
    ASSERT_TRUE(outsiderRef);
    EXPECT_EQ(outsider->GetTransform()->Parent(), nullptr); // its new parent is gone
    // Setting and reading a world position goes through the parent, so this would reveal a link to
    // the freed transform.
    outsider->GetTransform()->SetPosition({1, 2, 3});
    EXPECT_EQ(outsider->GetTransform()->Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(scene.RootObjects(), (std::vector<GameObject*>{outsider}));
}

TEST(EngineCheckTest, ReachingThroughANullOrDeadRefIsCaught) {
    World world;
    Ref<GameObject> none;
    GameObject* obj = world.GetScene().CreateObject("o");
    Ref<GameObject> dead = obj;
    DestroyImmediate(obj);
    // FailedCheck runs the code and returns the text of the check that failed, or an empty string
    // if none did. An empty reference and one whose object has died are both tried, through the
    // arrow and the star operator.
    EXPECT_NE(test::FailedCheck([&] { (void)none->Name; }), "");
    EXPECT_NE(test::FailedCheck([&] { (void)(*dead).Name; }), "");
    Ref<GameObject> live = world.GetScene().CreateObject("live");
    // The counterpart: a live reference must pass without setting off the check.
    EXPECT_EQ(test::FailedCheck([&] { EXPECT_EQ(live->Name, "live"); }), "");
}

struct Hears {
    virtual ~Hears() = default;
    virtual int Heard() const = 0;
};
struct Hearer : Component, Hears {
    int Heard() const override { return 7; }
};

TEST(InterfaceRefTest, NamesTheInterfaceUntilItsObjectIsReallyGone) {
    World world;
    GameObject* obj = world.GetScene().CreateObject("o");
    auto* hearer = obj->AddComponent<Hearer>();
    InterfaceRef<Hears> ref = hearer;
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.Get()->Heard(), 7);
    EXPECT_FALSE(InterfaceRef<Hears>());
    Destroy(obj); // marked: it lives until the end of the frame
    EXPECT_TRUE(ref);
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

} // namespace
