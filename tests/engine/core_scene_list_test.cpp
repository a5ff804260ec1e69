// Per-scene lists of the live components of a class, and state that lives as long as its World.
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct Marker : Component, Listed<Marker> {};
struct SubMarker : Marker {};

TEST(SceneListTest, EachSceneListsOnlyItsOwnLiveComponentsInCreationOrder) {
    using List = std::vector<Marker*>;
    World first;
    Scene& a = first.GetScene();
    auto* m1 = a.CreateObject("m1")->AddComponent<Marker>();
    GameObject* off = a.CreateObject("off");
    off->SetActive(false);
    Marker* sub = off->AddComponent<SubMarker>(); // listed with its base class, inactive or not
    auto* m2 = a.CreateObject("m2")->AddComponent<Marker>();
    World second;
    Scene& b = second.GetScene();
    auto* m3 = b.CreateObject("m3")->AddComponent<Marker>();

    EXPECT_EQ(Marker::All(&a).ToVector(), (List{m1, sub, m2}));
    EXPECT_EQ(Marker::All(&b).ToVector(), (List{m3}));
    EXPECT_EQ(Marker::All().ToVector(), (List{m3})); // the running World's
    Destroy(sub);
    EXPECT_EQ(Marker::All(&a).size(), 3u); // until the end of the frame
    first.Frame();
    EXPECT_EQ(Marker::All(&a).ToVector(), (List{m1, m2}));
    DestroyImmediate(m1->GetGameObject());
    EXPECT_EQ(Marker::All(&a).ToVector(), (List{m2}));
    EXPECT_EQ(Marker::All(&b).ToVector(), (List{m3}));
}

TEST(WorldStateTest, EachWorldStartsItsStateAfresh) {
    struct Tally {
        int Count = 0;
    };
    {
        World world;
        ++WorldState<Tally>().Count;
        ++WorldState<Tally>().Count;
        EXPECT_EQ(world.State<Tally>().Count, 2);
    }
    World next;
    EXPECT_EQ(WorldState<Tally>().Count, 0);
}

} // namespace
