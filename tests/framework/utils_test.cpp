// The utility library: tree walks, transform setters, random picks with a fixed seed, ranges and
// polar points, device tests, fades and the button tint in a headless world, explosion pushes,
// animation posing, particle children and the self-destroying component.

#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/AutoDesactive.h"
#include "framework/utils/CUtils.h"
#include "framework/utils/DeviceUtil.h"
#include "framework/utils/EngineExtension.h"
#include "framework/utils/FloatRange.h"
#include "framework/utils/IntRange.h"
#include "framework/utils/Polar.h"
#include "framework/utils/RandomTools.h"
#include "framework/utils/TransformExtension.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace bp {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Carries no state of its own. The fade tests start their routines on it, so the routine's owner
// is a different object from the panel being faded and stays alive when that panel is destroyed.
class Host : public engine::Component {};

// Google Test builds a new fixture for each test, so no object carries over from one test to the
// next. The member order matters: scene refers into world and host is created through scene, and
// members are initialised in the order they are declared.
struct UtilsWorld : ::testing::Test {
    engine::World world; // 1/60 s frames
    engine::Scene& scene = world.GetScene();
    Host* host = scene.CreateObject("host")->AddComponent<Host>();

    // A missing parent is passed on as a null transform, because asking a null GameObject for its
    // transform would dereference it.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateObject(name, parent ? parent->GetTransform() : nullptr);
    }
    // Differs from Make in giving the object a RectTransform, which is what makes the static_cast
    // in the setter test valid.
    GameObject* MakeUI(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateObject<engine::RectTransform>(name, parent ? parent->GetTransform() : nullptr);
    }
    // The time scale is set through a static call and so is not tied to this fixture's world.
    // Resetting it here also covers a test that stops halfway while the game is paused or slowed.
    void TearDown() override { engine::Time::SetTimeScale(1); }
};

// ---- transforms -----------------------------------------------------------------------------------

TEST_F(UtilsWorld, TreeWalksVisitRootThenTheLastChildFirstDepthFirst) {
    GameObject* root = Make("root");
    GameObject* a = Make("A", root);
    Make("B", root);
    Make("A1", a);
    Make("A2", a);

    std::vector<std::string> transforms, objects;
    for (Transform* t : TransformExtension::GetAllChildren(root->GetTransform()))
        transforms.push_back(t->GetGameObject()->Name);
    for (GameObject* obj : CUtils::GetAllSceneObjects(root))
        objects.push_back(obj->Name);

    // This is the order a stack gives: take root and push A, B; take B; take A and push A1, A2;
    // take A2, then A1. Siblings therefore come out in reverse order of creation, and both walks
    // have to agree on it.
    const std::vector<std::string> expected{"root", "B", "A", "A2", "A1"};
    EXPECT_EQ(transforms, expected);
    EXPECT_EQ(objects, expected);
}

TEST_F(UtilsWorld, SettersChangeOneComponentInTheRightSpace) {
    // The parent's offset tells world from local: a world setter of 5 leaves local 5 - parent.
    GameObject* parent = Make("parent");
    parent->GetTransform()->SetPosition({10, 20, 30});
    // local and scale hold the full expected vectors, so a case fails when its setter touches a
    // second component as well as when it writes the wrong value.
    struct Case {
        const char* name;
        std::function<void(Transform*)> apply;
        Vector3 local;
        Vector3 scale;
    };
    using TE = TransformExtension;
    // Every object starts at local (1, 2, 3), which is world (11, 22, 33). SetWorldY(5) therefore
    // expects 5 - 20 = -15. The parent is neither turned nor scaled, so a world offset of 0.5
    // shows up as the same 0.5 in local space.
    const std::vector<Case> cases{
        {"SetWorldX", [](Transform* t) { TE::SetWorldX(t, 5); }, {-5, 2, 3}, {1, 1, 1}},
        {"SetWorldY", [](Transform* t) { TE::SetWorldY(t, 5); }, {1, -15, 3}, {1, 1, 1}},
        {"SetWorldZ", [](Transform* t) { TE::SetWorldZ(t, 5); }, {1, 2, -25}, {1, 1, 1}},
        {"SetLocalX", [](Transform* t) { TE::SetLocalX(t, 5); }, {5, 2, 3}, {1, 1, 1}},
        {"SetLocalY", [](Transform* t) { TE::SetLocalY(t, 5); }, {1, 5, 3}, {1, 1, 1}},
        {"SetLocalZ", [](Transform* t) { TE::SetLocalZ(t, 5); }, {1, 2, 5}, {1, 1, 1}},
        {"SetScaleX", [](Transform* t) { TE::SetScaleX(t, 4); }, {1, 2, 3}, {4, 1, 1}},
        {"SetScaleY", [](Transform* t) { TE::SetScaleY(t, 4); }, {1, 2, 3}, {1, 4, 1}},
        {"SetScaleZ", [](Transform* t) { TE::SetScaleZ(t, 4); }, {1, 2, 3}, {1, 1, 4}},
        {"SetWorldXOffset", [](Transform* t) { TE::SetWorldXOffset(t, 0.5f); }, {1.5f, 2, 3}, {1, 1, 1}},
        {"SetWorldYOffset", [](Transform* t) { TE::SetWorldYOffset(t, 0.5f); }, {1, 2.5f, 3}, {1, 1, 1}},
        {"SetWorldZOffset", [](Transform* t) { TE::SetWorldZOffset(t, 0.5f); }, {1, 2, 3.5f}, {1, 1, 1}},
        {"SetLocalXOffset", [](Transform* t) { TE::SetLocalXOffset(t, -1); }, {0, 2, 3}, {1, 1, 1}},
        {"SetLocalYOffset", [](Transform* t) { TE::SetLocalYOffset(t, -1); }, {1, 1, 3}, {1, 1, 1}},
        {"SetLocalZOffset", [](Transform* t) { TE::SetLocalZOffset(t, -1); }, {1, 2, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Transform* t = Make(c.name, parent)->GetTransform();
        // Three different start values let a mix-up of axes show. The numbers are small integers
        // and halves, which a float holds exactly, so the results can be compared without a
        // tolerance.
        t->SetLocalPosition({1, 2, 3});
        c.apply(t);
        EXPECT_EQ(t->LocalPosition(), c.local) << c.name;
        EXPECT_EQ(t->LocalScale(), c.scale) << c.name;
    }

    auto* rt = static_cast<engine::RectTransform*>(MakeUI("ui")->GetTransform());
    rt->SetAnchoredPosition({7, 8});
    // The offset setter adds to the current value, 8 + 2 = 10, while SetAnchoredPosY below
    // replaces it with -1. x stays 7 through both.
    TransformExtension::SetAnchoredPosYOffset(rt, 2);
    EXPECT_EQ(rt->AnchoredPosition(), (Vector2{7, 10}));
    TransformExtension::SetAnchoredPosY(rt, -1);
    EXPECT_EQ(rt->AnchoredPosition(), (Vector2{7, -1}));
}

TEST_F(UtilsWorld, ResetsAndChildrenFromTemplates) {
    GameObject* parent = Make("parent");
    // The parent is moved, scaled and turned so that a world reset and a local reset lead to
    // different results. Under an untouched parent the two could not be told apart.
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});

    Transform* child = Make("child", parent)->GetTransform();
    child->SetLocalPosition({1, 1, 1});
    child->SetLocalScale({3, 3, 3});
    TransformExtension::ResetWorldTransform(child);
    // The world reset has to be converted through the parent's rotation and scale, which brings
    // rounding, hence the tolerance. The local reset further down writes plain zeros and is
    // compared exactly.
    EXPECT_NEAR(child->Position().Magnitude(), 0, 1e-5f);
    EXPECT_NEAR((child->Forward() - Vector3::Forward()).Magnitude(), 0, 1e-5f);
    // Even the world reset sets the local scale to one. The parent's factor of 2 still applies, so
    // the child does not end at a world scale of one.
    EXPECT_EQ(child->LocalScale(), Vector3::One());
    TransformExtension::ResetLocalTransform(child);
    EXPECT_EQ(child->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(child->Position(), (Vector3{10, 0, 0}));

    // The builder moves the new root to local (1, 0, 0). Under this moved, scaled and turned
    // parent, keeping the world position instead would give other local numbers, so the check on
    // LocalPosition separates the two ways of attaching.
    auto tmpl = std::make_shared<engine::Template>("Coin", [](GameObject& root) {
        root.GetTransform()->SetLocalPosition({1, 0, 0});
    });
    Transform* named = TransformExtension::AddChildFromTemplate(parent->GetTransform(), tmpl, "Coin7");
    // A null name is allowed and leaves the instance with the template's own name.
    Transform* unnamed = TransformExtension::AddChildFromTemplate(parent->GetTransform(), tmpl, nullptr);
    ASSERT_TRUE(named && unnamed);
    EXPECT_EQ(named->Parent(), parent->GetTransform());
    EXPECT_EQ(named->LocalPosition(), (Vector3{1, 0, 0})) << "local values kept, not the world position";
    EXPECT_EQ(named->GetGameObject()->Name, "Coin7");
    EXPECT_EQ(unnamed->GetGameObject()->Name, "Coin");

    // The Ref tests false once its object is destroyed, so it can still be asked afterwards, where
    // a raw pointer would dangle.
    engine::Ref<GameObject> grandchild = Make("grandchild", named->GetGameObject());
    TransformExtension::DestroyChildren(parent->GetTransform());
    // The three are child and the two template instances. The grandchild hangs below named, so it
    // is not counted here, yet it has to go together with its parent.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 3) << "removed at the end of the frame";
    world.Frame();
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 0);
    EXPECT_FALSE(grandchild);
}

// ---- random picks ---------------------------------------------------------------------------------

struct RandomToolsTest : ::testing::Test {
    // With a fixed seed the draws are the same on each run, so the statistical checks below cannot
    // pass one time and fail the next.
    void SetUp() override { RandomTools::SeedRand(20240501); }
    // Both the generator and the clock are shared static state. Dropping the generator and going
    // back to the system clock keeps a fixed seed or a fixed time from leaking into other tests.
    void TearDown() override {
        RandomTools::ResetRand();
        engine::Clock::UseSystem();
    }
};

TEST_F(RandomToolsTest, WeightedPickFollowsTheWeightsAndNeverPicksAZeroWeight) {
    const std::vector<char> values{'a', 'b', 'c'};
    const std::vector<int32_t> weights{0, 3, 1};
    std::map<char, int> count;
    const int picks = 20000;
    for (int i = 0; i < picks; ++i)
        ++count[RandomTools::PickRandomOne(values, weights)];
    // operator[] adds a missing key with a count of 0, so this also works when 'a' was not drawn
    // once.
    EXPECT_EQ(count['a'], 0);
    // 3 : 1 within about four standard deviations (sd = sqrt(n * 3/4 * 1/4) ≈ 61).
    EXPECT_NEAR(count['b'], picks * 0.75, 250);
    // The sum shows that no value outside the list was returned. It also bounds 'c', which needs
    // no tolerance check of its own.
    EXPECT_EQ(count['b'] + count['c'], picks);
}

TEST_F(RandomToolsTest, WeightedPickEdgeCases) {
    // allowed is compared for equality with what 200 draws produced, so each value in it has to
    // turn up at least once and nothing else may.
    struct Case {
        const char* name;
        std::vector<int> values;
        std::vector<int32_t> weights;
        std::set<int> allowed;
    };
    // An index past the end of the values is clamped to the last one. With weights {1, 0, 1, 1}
    // and two values, index 0 is drawn one time in three and gives 7, while indices 2 and 3 both
    // give 8. With no values at all the result is a value-initialised element, here 0.
    const std::vector<Case> cases{
        {"all zero weights pick index 0", {7, 8, 9}, {0, 0, 0}, {7}},
        {"no weights pick index 0", {7, 8, 9}, {}, {7}},
        {"a pick beyond the values gives the last value", {7, 8}, {0, 0, 5}, {8}},
        {"weights beyond the values share the last value", {7, 8}, {1, 0, 1, 1}, {7, 8}},
        {"no values give the default", {}, {1, 2}, {0}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(RandomTools::PickRandomOne(c.values, c.weights));
        EXPECT_EQ(seen, c.allowed) << c.name;
    }
}

TEST_F(RandomToolsTest, PickRandomOneIsUniformAndEmptyGivesNone) {
    const std::array<int, 4> values{10, 20, 30, 40};
    std::map<int, int> count;
    for (int i = 0; i < 8000; ++i)
        ++count[RandomTools::PickRandomOne(values)];
    ASSERT_EQ(count.size(), 4u);
    // 8000 draws over four values give 2000 each. The standard deviation is sqrt(8000 * 1/4 *
    // 3/4), about 39, so a margin of 200 is more than five of them.
    for (auto [value, n] : count)
        EXPECT_NEAR(n, 2000, 200) << value;

    const std::vector<GameObject*> none;
    // The default for a pointer element is null, so a caller picking from an empty list of objects
    // has to check the result before using it.
    EXPECT_EQ(RandomTools::PickRandomOne(none), nullptr);
    // The argument is a count, so the upper end is exclusive and a count of 1 leaves index 0 as
    // the single choice.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(RandomTools::PickRandomIndex(1), 0);
}

TEST_F(RandomToolsTest, PickRandomGivesDistinctValuesAndAllButOneWhenAskedForAll) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    struct Case {
        std::vector<int> values;
        int asked;
        size_t expected;
    };
    // The size is the smaller of asked and one less than the number of values: 4 of five gives 4,
    // but 5 or 9 of five also gives 4. A single value therefore yields nothing, and an empty list
    // stays at 0 instead of going below it.
    for (const Case& c : {Case{five, 2, 2}, Case{five, 4, 4}, Case{five, 5, 4}, Case{five, 9, 4},
                          Case{five, 0, 0}, Case{{}, 3, 0}, Case{{42}, 1, 0}}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<int> picked = RandomTools::PickRandom(c.values, c.asked);
            ASSERT_EQ(picked.size(), c.expected) << "asked " << c.asked << " of " << c.values.size();
            // The input values all differ, so a set smaller than the result would mean that one
            // element was picked twice.
            std::set<int> distinct(picked.begin(), picked.end());
            EXPECT_EQ(distinct.size(), picked.size());
            for (int v : picked)
                EXPECT_NE(std::find(c.values.begin(), c.values.end(), v), c.values.end());
        }
    }
    // Every value can come first.
    std::set<int> firsts;
    for (int round = 0; round < 200; ++round)
        firsts.insert(RandomTools::PickRandom(five, 2)[0]);
    EXPECT_EQ(firsts.size(), 5u);
}

TEST_F(RandomToolsTest, TheGeneratorIsSeededFromTheClocksMillisecondOnFirstUse) {
    // 7.25 seconds is 250 milliseconds into its second, which is the seed given to the reference
    // engine below. A quarter is exact in binary, so the conversion cannot round to 249.
    engine::Clock::SetFixed({2024, 5, 1, 12, 30, 7.25});
    // SetUp has already seeded the generator. It has to be dropped after the clock is fixed, so
    // that the next pick creates a new one from that time.
    RandomTools::ResetRand();
    std::vector<int32_t> drawn, expected;
    engine::Random::Engine reference(250);
    // Both sides draw once per turn with the same bounds, so they stay in step only if each
    // PickRandomIndex call uses up exactly one Range call.
    for (int i = 0; i < 8; ++i) {
        drawn.push_back(RandomTools::PickRandomIndex(1000));
        expected.push_back(reference.Range(0, 1000));
    }
    EXPECT_EQ(drawn, expected);
    // It is created once: a later clock does not reseed it.
    engine::Clock::Advance(0.5);
    // The clock now stands at 750 milliseconds. The reference goes on with its ninth draw, which a
    // generator restarted from a new seed would not be expected to match.
    EXPECT_EQ(RandomTools::PickRandomIndex(1000), reference.Range(0, 1000));
}

// ---- value types ----------------------------------------------------------------------------------

TEST(FloatRangeTest, ParseSplitsAtEveryDash) {
    struct Case {
        const char* text;
        float min, max;
    };
    // The first two pieces between dashes become Min and Max and the rest is ignored, so "0.5-1-9"
    // gives 0.5 and 1. In "-1-3" the piece before the first dash is empty and counts as 0, so the
    // text form cannot express a negative minimum. A missing or unreadable piece is 0 too.
    for (const Case& c : {Case{"1.5-3", 1.5f, 3}, Case{" 0.25 - 10", 0.25f, 10}, Case{"0.5-1-9", 0.5f, 1},
                          Case{"-1-3", 0, 1}, Case{"2", 2, 0}, Case{"", 0, 0}, Case{"x-4", 0, 4}}) {
        FloatRange r = FloatRange::Parse(c.text);
        EXPECT_FLOAT_EQ(r.Min, c.min) << c.text;
        EXPECT_FLOAT_EQ(r.Max, c.max) << c.text;
    }
    FloatRange r{1.5f, 3};
    EXPECT_FLOAT_EQ(r.Midlle(), 2.25f);
    EXPECT_FLOAT_EQ(r.Distance(), 1.5f);
    // (2.25 - 1.5) / 1.5 = 0.5. For 0 the same formula gives -1.5 / 1.5 = -1, so callers that need
    // a value between 0 and 1 have to clamp it themselves.
    EXPECT_FLOAT_EQ(r.Percent(2.25f), 0.5f);
    EXPECT_FLOAT_EQ(r.Percent(0), -1) << "not clamped";

    IntRange ints{2, 4};
    // Both ends of the range belong to it.
    EXPECT_TRUE(ints.In(2) && ints.In(4));
    EXPECT_FALSE(ints.In(1) || ints.In(5));
}

TEST(FloatRangeTest, CompareLooksAtMinOnly) {
    struct Case {
        FloatRange a, b;
        bool equal;
    };
    // The tolerance on Min lies between 0.00005, which still counts as equal, and 0.0002, which
    // does not. The last case shows that the sign is kept in the comparison.
    for (const Case& c : {Case{{1, 2}, {1, 9}, true}, Case{{1, 2}, {1.00005f, 2}, true},
                          Case{{1, 2}, {1.0002f, 2}, false}, Case{{-3, 0}, {3, 0}, false}}) {
        EXPECT_EQ(FloatRangeCompare::Equals(c.a, c.b), c.equal) << c.a.Min << " vs " << c.b.Min;
        EXPECT_EQ(FloatRangeCompare{}(c.a, c.b), c.equal);
    }
    // The same type serves as hasher and as equality. {1, 2} and {1, 5} can only be relied on to
    // collapse into one entry if the hash leaves Max out as well, so the two operators have to be
    // changed together.
    std::unordered_set<FloatRange, FloatRangeCompare, FloatRangeCompare> set;
    set.insert({1, 2});
    set.insert({1, 5});
    set.insert({2, 5});
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(FloatRange{2, 0}), 1u);
}

TEST(PolarTest, ConvertsBothWays) {
    const Vector2 center{1, 1};
    // The point lies 2 straight above the centre, so the angle is 90 degrees counted
    // counter-clockwise from +x. The constructor and ToVector2 have to share that convention for
    // the round trip to return to (1, 3).
    Polar p(center, Vector2{1, 3});
    EXPECT_FLOAT_EQ(p.radius, 2);
    EXPECT_NEAR(p.angle, 90, 1e-4f);
    Vector2 back = p.ToVector2();
    EXPECT_NEAR(back.x, 1, 1e-5f);
    EXPECT_NEAR(back.y, 3, 1e-5f);

    // Counted clockwise from +y: 90 degrees points along +x.
    Vector2 start = Polar(center, 2, 90).ToVector2Start();
    EXPECT_NEAR(start.x, 3, 1e-5f);
    EXPECT_NEAR(start.y, 1, 1e-5f);
    // 2 * cos 135° is -√2 and 2 * sin 135° is √2, both added to the centre. An angle off the axes
    // catches swapped sine and cosine as well as a wrong sign.
    Vector2 around = Polar(center, 2, 135).ToVector2();
    EXPECT_NEAR(around.x, 1 - std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(around.y, 1 + std::sqrt(2.f), 1e-5f);
}

TEST(EngineExtensionTest, VectorAndColourHelpers) {
    // y is dropped and z takes its place as the second component.
    EXPECT_EQ(EngineExtension::XZ(engine::Vector3Int{3, -1, 7}), (engine::Vector2Int{3, 7}));
    EXPECT_EQ(EngineExtension::XZ(Vector3{0.5f, 2, -4}), (Vector2{0.5f, -4}));
    EXPECT_EQ(EngineExtension::UpdateXZ({1, 2, 3}, 8, 9), (Vector3{8, 2, 9}));
    EXPECT_EQ(EngineExtension::Multiply({1, 2, 3}, {4, -1, 0.5f}), (Vector3{4, -2, 1.5f}));
    Vector2 r = EngineExtension::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f) << "counter-clockwise";
    EXPECT_EQ(EngineExtension::SetAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f),
              (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST(CUtilsTest, NextAndPreviousWrapAroundTheList) {
    std::list<int> list{1, 2, 3};
    // std::prev on end() needs a list that is not empty; here it gives the iterator to 3.
    auto first = list.begin(), last = std::prev(list.end());
    EXPECT_EQ(*CUtils::Next(list, first), 2);
    EXPECT_EQ(*CUtils::Next(list, last), 1);
    EXPECT_EQ(*CUtils::Previous(list, first), 3);
    EXPECT_EQ(*CUtils::Previous(list, last), 2);
    const std::list<int> one{5};
    // A single element is its own neighbour in both directions. The list is const here, so the
    // helpers have to accept const iterators too.
    EXPECT_EQ(CUtils::Next(one, one.cbegin()), one.cbegin());
    EXPECT_EQ(CUtils::Previous(one, one.cbegin()), one.cbegin());
}

// ---- device ---------------------------------------------------------------------------------------

struct DeviceTest : ::testing::Test {
    // The device info is static, so the default is put back to keep a faked model out of later
    // tests.
    void TearDown() override { engine::Device::SetInfo({}); }
    static void Use(const char* model, int width, int height) {
        // Starts from a default DeviceInfo each time, so nothing set by the previous case remains.
        engine::DeviceInfo info;
        info.Model = model;
        info.ScreenWidth = width;
        info.ScreenHeight = height;
        engine::Device::SetInfo(info);
    }
};

TEST_F(DeviceTest, IphoneXByModelOrByScreenSize) {
    struct Case {
        const char* model;
        int width, height;
        bool expected;
    };
    // Either test is enough. 1125x2436 and 720x1560 count in both orientations whatever the model
    // says, but one pixel less does not. The model match is case-sensitive, and a shorter name
    // such as "iPhone1" does not match. "iPhone12,1" passes only in the row where the screen size
    // fits.
    for (const Case& c : {Case{"Pixel 7", 1125, 2436, true}, Case{"Pixel 7", 2436, 1125, true},
                          Case{"Pixel 7", 720, 1560, true}, Case{"Pixel 7", 1560, 720, true},
                          Case{"Pixel 7", 1125, 2435, false}, Case{"iPhone10,3", 750, 1334, true},
                          Case{"iPhone11,8", 828, 1792, true}, Case{"iPhone12,1", 828, 1792, false},
                          Case{"iPhone12,1", 1125, 2436, true}, Case{"iphone10,3", 750, 1334, false},
                          Case{"iPhone1", 750, 1334, false}}) {
        Use(c.model, c.width, c.height);
        EXPECT_EQ(DeviceUtil::IsIphoneXDevice(), c.expected) << c.model << " " << c.width << "x" << c.height;
    }
}

TEST_F(DeviceTest, IpadByModelInAnyCaseAfterTrimming) {
    struct Case {
        const char* model;
        bool expected;
    };
    // Once surrounding spaces and tabs are removed and case is ignored, the text has to begin with
    // "ipad"; "My iPad" merely contains it and fails. The screen size is the same for all rows, so
    // the model alone decides.
    for (const Case& c :
         {Case{"iPad7,5", true}, Case{"  IPAD Pro\t", true}, Case{"ipad", true}, Case{"iPhone10,3", false},
          Case{"My iPad", false}, Case{"", false}, Case{"   ", false}}) {
        Use(c.model, 1536, 2048);
        EXPECT_EQ(CUtils::IsIpad(), c.expected) << '"' << c.model << '"';
    }
}

// ---- fades and opacity ----------------------------------------------------------------------------

TEST_F(UtilsWorld, AFadeOfDurationZeroSetsTheAlphaAtOnce) {
    auto* group = MakeUI("panel")->AddComponent<engine::CanvasGroup>();
    group->Alpha = 0.3f;
    world.Frame();
    host->StartRoutine(CUtils::FadeOut(group, 0, 0));
    // No frame runs between StartRoutine and this check. The routine has to do its first stretch
    // inside StartRoutine and finish there, without waiting once.
    EXPECT_FLOAT_EQ(group->Alpha, 0);
    EXPECT_FALSE(scene.HasRoutines());
}

TEST_F(UtilsWorld, AFadeMovesLinearlyInScaledTimeAndEndsOnTheTarget) {
    using Fade = engine::Routine (*)(engine::CanvasGroup*, float, float);
    struct Case {
        const char* name;
        Fade fade;
        float from, to;
    };
    for (const Case& c :
         {Case{"FadeIn", &CUtils::FadeIn, 0, 1}, Case{"FadeOut", &CUtils::FadeOut, 1, 0.2f}}) {
        auto* group = MakeUI(c.name)->AddComponent<engine::CanvasGroup>();
        group->Alpha = c.from;
        world.Frame();
        host->StartRoutine(c.fade(group, c.to, 0.5f));
        const double start = engine::Time::GameTime();

        float previous = c.from;
        // Runs one frame and checks that the alpha has not moved away from its target. Comparing
        // distances serves both fade directions, and the slack of 1e-6 absorbs rounding.
        auto frame = [&] {
            world.Frame();
            EXPECT_LE(std::fabs(group->Alpha - c.to), std::fabs(previous - c.to) + 1e-6f) << c.name;
            previous = group->Alpha;
        };
        // A quarter of a second is 15 frames. The small slack keeps accumulated rounding from
        // adding a sixteenth.
        while (engine::Time::GameTime() - start < 0.25 - 1e-9)
            frame();
        // The midpoint is 0.5 for FadeIn and 0.6 for FadeOut. One frame moves the FadeIn alpha by
        // 1/30, about 0.033, so the margin allows for being one frame early or late.
        EXPECT_NEAR(group->Alpha, (c.from + c.to) / 2, 0.05f) << c.name;

        // Held while the game is paused.
        engine::Time::SetTimeScale(0);
        world.RunFrames(5);
        EXPECT_FLOAT_EQ(group->Alpha, previous) << c.name;
        engine::Time::SetTimeScale(1);

        // About 15 frames remain. The limit of 60 turns a fade that does not end into a failed
        // check instead of an endless loop.
        for (int i = 0; i < 60 && scene.HasRoutines(); ++i)
            frame();
        EXPECT_FALSE(scene.HasRoutines()) << c.name;
        EXPECT_NEAR(engine::Time::GameTime() - start, 0.5, 2.0 / 60) << c.name;
        EXPECT_FLOAT_EQ(group->Alpha, c.to) << c.name;
    }
}

TEST_F(UtilsWorld, AFadeEndsWhenItsGroupIsDestroyed) {
    GameObject* panel = MakeUI("panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->Alpha = 0;
    world.Frame();
    host->StartRoutine(CUtils::FadeIn(group, 1, 1));
    // The routine runs on host, which survives, so the fade itself has to notice that its group
    // has gone. It was given a full second, so it cannot have finished normally within the three
    // frames that follow.
    engine::Destroy(panel);
    world.RunFrames(3);
    EXPECT_FALSE(scene.HasRoutines());
}

TEST_F(UtilsWorld, SpriteOpacityReachesTheObjectAndItsDirectChildrenOnly) {
    GameObject* root = Make("root");
    auto* own = root->AddComponent<engine::SpriteRenderer>();
    auto* child = Make("child", root)->AddComponent<engine::SpriteRenderer>();
    Make("bare child", root); // no sprite renderer: skipped
    GameObject* holder = Make("holder", root);
    auto* grandchild = Make("grandchild", holder)->AddComponent<engine::SpriteRenderer>();
    // The distinct red, green and blue values show that only the alpha is replaced and the tint is
    // kept.
    child->Color = {0.2f, 0.4f, 0.6f, 1};

    CUtils::SetSpriteOpacityWithChildren(root, 0.25f);
    EXPECT_FLOAT_EQ(own->Color.a, 0.25f);
    EXPECT_EQ(child->Color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_FLOAT_EQ(grandchild->Color.a, 1);

    engine::Ref<GameObject> gone = Make("gone");
    // Destroys at once rather than at the end of the frame, so the Ref is already empty in the
    // next call. That call and the one with nullptr pass simply by doing nothing.
    engine::DestroyImmediate(gone.Get());
    CUtils::SetSpriteOpacityWithChildren(gone, 0.5f);
    CUtils::SetSpriteOpacityWithChildren(nullptr, 0.5f);
}

TEST_F(UtilsWorld, InteractableColourGivesTheButtonImagesAlphaToItsTree) {
    GameObject* buttonObj = MakeUI("buy");
    auto* buttonImage = buttonObj->AddComponent<engine::Image>();
    auto* button = buttonObj->AddComponent<engine::Button>();
    // Its alpha of 0.4 is the value expected to spread. The colour differs from all others below,
    // so copying the whole colour instead of the alpha would show.
    buttonImage->SetColor({0.9f, 0.8f, 0.7f, 0.4f});
    auto* icon = MakeUI("icon", buttonObj)->AddComponent<engine::Image>();
    icon->SetColor({0.1f, 0.2f, 0.3f, 1});
    GameObject* priceObj = MakeUI("price", buttonObj);
    auto* price = priceObj->AddComponent<engine::Label>();
    price->SetColor({1, 1, 0, 1});
    // Sits two levels below the button, so the walk has to go through the whole tree and not stop
    // at direct children.
    auto* coinText = MakeUI("coin text", priceObj)->AddComponent<engine::Label>();
    GameObject* both = MakeUI("badge", buttonObj);
    auto* badgeImage = both->AddComponent<engine::Image>();
    auto* badgeLabel = both->AddComponent<engine::Label>();

    EngineExtension::SetInteractableColor(button);
    EXPECT_EQ(icon->GetColor(), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(price->GetColor(), (engine::Color{1, 1, 0, 0.4f}));
    EXPECT_FLOAT_EQ(coinText->Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(badgeImage->Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(badgeLabel->Alpha(), 1) << "an image takes precedence over a label on one object";
    EXPECT_EQ(buttonImage->GetColor(), (engine::Color{0.9f, 0.8f, 0.7f, 0.4f}));

    // Without an image on the button nothing changes.
    GameObject* plainObj = MakeUI("plain");
    auto* plain = plainObj->AddComponent<engine::Button>();
    auto* plainLabel = MakeUI("text", plainObj)->AddComponent<engine::Label>();
    plainLabel->SetAlpha(0.7f);
    EngineExtension::SetInteractableColor(plain);
    EXPECT_FLOAT_EQ(plainLabel->Alpha(), 0.7f);
}

// ---- physics, animation, particles ----------------------------------------------------------------

TEST_F(UtilsWorld, TwoDimensionalExplosionPushes) {
    // velocity is the expected result for a body of mass 1. The impulse cases carry no dt, while
    // the force cases are multiplied by it.
    struct Case {
        const char* name;
        Vector3 body;
        std::function<void(engine::Rigidbody2D*)> explode;
        Vector2 velocity; // after one step, mass 1, impulse or force × dt
    };
    const float dt = 0.02f;
    // AddExplosionForce1 falls off as 1 - distance whatever radius it gets, so 99 has no effect:
    // 10 * (1 - 0.5) = 5 at half a unit. The modifier of 0.5 turns the direction (0.5, 0) into
    // (0.5, 0.5), giving 5/√2 per axis, so the fall-off still uses the distance before the tilt.
    // On the centre there is no direction, hence no push.
    const std::vector<Case> cases{
        {"falls off over one unit",
         {0.5f, 0, 0},
         [](engine::Rigidbody2D* rb) {
             EngineExtension::AddExplosionForce1(rb, 10, {0, 0}, 99, 0, engine::ForceMode2D::Impulse);
         },
         {5, 0}},
        {"nothing past one unit",
         {0, 2, 0},
         [](engine::Rigidbody2D* rb) {
             EngineExtension::AddExplosionForce1(rb, 10, {0, 0}, 99, 0, engine::ForceMode2D::Impulse);
         },
         {0, 0}},
        {"upwards modifier tilts the push",
         {0.5f, 0, 0},
         [](engine::Rigidbody2D* rb) {
             EngineExtension::AddExplosionForce1(rb, 10, {0, 0}, 99, 0.5f, engine::ForceMode2D::Impulse);
         },
         {5 / std::sqrt(2.f), 5 / std::sqrt(2.f)}},
        {"a body on the centre gets no push",
         {0, 0, 0},
         [](engine::Rigidbody2D* rb) {
             EngineExtension::AddExplosionForce1(rb, 10, {0, 0}, 99, 0, engine::ForceMode2D::Impulse);
         },
         {0, 0}},
        {"falls off over the radius",
         {3, 4, 7},
         [](engine::Rigidbody2D* rb) {
             // The offset is (3, 4), so the distance is 5 and the direction (0.6, 0.8). The
             // fall-off 1 - 5/10 leaves a force of 5.
             EngineExtension::AddExplosionForce(rb, 10, {0, 0, 7}, 10, 0);
         },
         {0.6f * 5 * dt, 0.8f * 5 * dt}},
        {"uplift adds an upward push",
         {3, 4, 7},
         [](engine::Rigidbody2D* rb) {
             // The sideways part stays as above. The extra 8 upwards agrees with 10 * (1 - 2/10),
             // so the uplift has its own fall-off over the radius.
             EngineExtension::AddExplosionForce(rb, 10, {0, 0, 7}, 10, 2);
         },
         {0.6f * 5 * dt, (0.8f * 5 + 8) * dt}},
        {"a zero radius does not fall off",
         {3, 4, 0},
         [](engine::Rigidbody2D* rb) {
             // With a radius of 0 both fall-offs must drop out rather than divide by zero. The
             // full force of 10 gives (6, 8), and the uplift adds its full 10.
             EngineExtension::AddExplosionForce(rb, 10, {0, 0, 0}, 0, 2);
         },
         {6 * dt, (8 + 10) * dt}},
    };
    for (const Case& c : cases) {
        GameObject* obj = Make(c.name);
        obj->GetTransform()->SetPosition(c.body);
        auto* rb = obj->AddComponent<engine::Rigidbody2D>();
        c.explode(rb);
        rb->Step(dt, {0, 0});
        EXPECT_NEAR(rb->Velocity.x, c.velocity.x, 1e-4f) << c.name;
        EXPECT_NEAR(rb->Velocity.y, c.velocity.y, 1e-4f) << c.name;
    }
}

TEST_F(UtilsWorld, LegacyAnimationPosedAtAFractionAndRestarted) {
    auto grow = engine::AnimationClip::Create("Grow", 1.f);
    // The curve runs from 0 to 1 over the one-second clip, so the x scale read back equals the
    // time in seconds.
    grow->AddTrack("", "LocalScale.x", engine::AnimationCurve::Linear(0, 0, 1, 1));
    GameObject* obj = Make("icon");
    // The object is off while the component is set up, so it is activated only after the clip and
    // PlayAutomatically = false are in place.
    obj->SetActive(false);
    auto* anim = obj->AddComponent<engine::Animation>();
    anim->SetClip(grow);
    anim->PlayAutomatically = false;
    obj->SetActive(true);
    auto scaleX = [&] { return obj->GetTransform()->LocalScale().x; };

    EngineExtension::MoveToNormalizedTime(anim, 0.75f);
    EXPECT_FLOAT_EQ(scaleX(), 0.75f);
    EXPECT_FALSE(anim->IsPlaying());
    // A running clip would have reached its end by now. The unchanged scale shows that the object
    // was posed and not started.
    world.Advance(0.25);
    EXPECT_FLOAT_EQ(scaleX(), 0.75f);

    anim->Play();
    world.Advance(0.5);
    // The clip is half way through at this point, so a plain continuation would not read 0. The
    // frame after it adds 1/60 of a second and with it 1/60 of scale.
    EngineExtension::PlayFromStart(anim);
    EXPECT_TRUE(anim->IsPlaying("Grow"));
    EXPECT_FLOAT_EQ(anim->GetState("Grow")->Time(), 0);
    world.Frame();
    EXPECT_NEAR(scaleX(), 1.f / 60, 1e-4f);
}

TEST_F(UtilsWorld, ParticleHelpersReachTheRightObjects) {
    // Builds a system that stays silent until told to play. The object is inactive until
    // PlayOnAwake is cleared, so activation cannot start it.
    auto particles = [&](const std::string& name, GameObject* parent) {
        GameObject* obj = Make(name, parent);
        obj->SetActive(false);
        auto* ps = obj->AddComponent<engine::ParticleSystem>();
        ps->Main.PlayOnAwake = false;
        obj->SetActive(true);
        return ps;
    };
    GameObject* root = Make("effect");
    auto* spark = particles("spark", root);
    GameObject* holder = Make("holder", root);
    auto* smoke = particles("smoke", holder);

    EngineExtension::PlayParticle(root->GetTransform());
    EXPECT_TRUE(spark->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying()) << "only direct children";
    EngineExtension::StopParticle(root->GetTransform());
    EXPECT_FALSE(spark->IsPlaying());

    // The holder has no particle system and gets a scale of its own, so the checks can tell
    // scaling the systems from scaling every object on the way. Scaling multiplies: (1, 2, 1) by 2
    // gives (2, 4, 2).
    holder->GetTransform()->SetLocalScale({3, 3, 3});
    smoke->GetTransform()->SetLocalScale({1, 2, 1});
    EngineExtension::ScaleParticle(root->GetTransform(), 2);
    EXPECT_EQ(root->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(spark->GetTransform()->LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(holder->GetTransform()->LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(smoke->GetTransform()->LocalScale(), (Vector3{2, 4, 2})) << "all the way down";

    auto* sprite = Make("bar")->AddComponent<engine::SpriteRenderer>();
    sprite->Size = {1, 0.5f};
    EngineExtension::SetWidth(sprite, 3);
    EXPECT_EQ(sprite->Size, (Vector2{3, 0.5f}));
}

// ---- AutoDesactive --------------------------------------------------------------------------------

TEST_F(UtilsWorld, AutoDesactiveDestroysAfterItsDelayInScaledOrRealTime) {
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        bool goneAfterDelay;
    };
    for (const Case& c : {Case{false, 1, true}, Case{true, 1, true}, Case{false, 0, false},
                          Case{true, 0, true}, Case{false, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "ignore " << c.ignoreTimeScale << ", scale " << c.timeScale);
        GameObject* obj = Make("effect");
        auto* auto_ = obj->AddComponent<AutoDesactive>();
        auto_->Delay = 0.5f;
        auto_->IgnoreTimeScale = c.ignoreTimeScale;
        engine::Ref<GameObject> ref = obj;
        // The scale has to be set before Init, which starts the delay, so that the whole wait runs
        // under the scale being tested.
        engine::Time::SetTimeScale(c.timeScale);
        auto_->Init();
        // Stops two frames short of the delay. The three frames after the check then carry real
        // time one frame past it, while game time has moved by half as much at scale 0.5 and not
        // at all at scale 0.
        world.Advance(0.5 - 2.0 / 60);
        EXPECT_TRUE(ref) << "not before the delay";
        world.RunFrames(3);
        EXPECT_EQ(!ref, c.goneAfterDelay);
        engine::Time::SetTimeScale(1);
        // Objects still waiting now get a full second of normal game time. This shows that a
        // paused or slowed delay is resumed, not lost.
        world.Advance(1);
        EXPECT_FALSE(ref);
    }
}

TEST_F(UtilsWorld, AutoDesactiveDismissSwitches) {
    enum class Action { AnimFinishedInt, AnimFinishedString, Desactive };
    struct Case {
        bool byAnimEvent, whenInvisible;
        Action action;
        bool gone;
    };
    // The two animation callbacks destroy the object only with DismissByAnimEvent, and Desactive
    // only with DismissWhenInvisible. The rows that set the other switch show that neither one
    // stands in for the other.
    for (const Case& c :
         {Case{true, false, Action::AnimFinishedInt, true},
          Case{true, false, Action::AnimFinishedString, true},
          Case{false, true, Action::AnimFinishedInt, false},
          Case{false, false, Action::AnimFinishedString, false}, Case{false, true, Action::Desactive, true},
          Case{true, false, Action::Desactive, false}}) {
        SCOPED_TRACE(testing::Message() << "anim " << c.byAnimEvent << ", invisible " << c.whenInvisible
                                        << ", action " << static_cast<int>(c.action));
        GameObject* obj = Make("effect");
        auto* auto_ = obj->AddComponent<AutoDesactive>();
        auto_->DismissByAnimEvent = c.byAnimEvent;
        auto_->DismissWhenInvisible = c.whenInvisible;
        engine::Ref<GameObject> ref = obj;
        switch (c.action) {
        case Action::AnimFinishedInt:
            auto_->OnAnimationPlayFinished(1);
            break;
        case Action::AnimFinishedString:
            auto_->OnAnimationPlayFinished2("open");
            break;
        case Action::Desactive:
            auto_->Desactive();
            break;
        }
        // Destruction takes effect at the end of a frame, so one has to pass before the Ref can
        // read empty.
        world.Frame();
        EXPECT_EQ(!ref, c.gone);
        // With DismissWhenInvisible off, Desactive leaves the object in place but switches it off,
        // so it could be activated again.
        if (ref && c.action == Action::Desactive) {
            EXPECT_FALSE(ref->ActiveSelf());
        }
    }
}

} // namespace
} // namespace bp
