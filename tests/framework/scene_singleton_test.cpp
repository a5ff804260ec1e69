// SceneSingleton<T>: the managers keep their first copy (a later one destroys its own object and
// its Awake goes no further), the screens and the audio manager let the latest copy take over,
// and only the instance empties the slot when it goes.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/core/SceneSingleton.h"

#include <gtest/gtest.h>

namespace bp {
namespace {

// A manager with work of its own after the claim, as the ad scheduler and the controller have.
class Manager : public SceneSingleton<Manager> {
public:
    static inline int Inits = 0;

protected:
    void Awake() override {
        if (!ClaimInstance()) return;
        ++Inits;
    }
};

// A manager whose object ends with the scene, as the screen manager's.
class SceneManager : public SceneSingleton<SceneManager> {
protected:
    void Awake() override { ClaimInstance(InstanceLifetime::Scene); }
};

// Claims and releases through the base's own Awake and OnDestroy.
class Plain : public SceneSingleton<Plain> {};

class Latest : public SceneSingleton<Latest> {
protected:
    void Awake() override { TakeInstance(); }
};

struct SceneSingletonTest : ::testing::Test {
    engine::World world;
    template <class T> T* Add(const char* name) {
        return world.GetScene().CreateObject(name)->AddComponent<T>();
    }
    void SetUp() override { Manager::Inits = 0; }
};

TEST_F(SceneSingletonTest, TheFirstManagerStaysAndALaterOneDestroysItselfBeforeItsOwnWork) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager* first = Add<Manager>("First");
    engine::Ref<Manager> second = Add<Manager>("Second");
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Manager::Inits, 1); // the second copy's Awake stopped at the refused claim
    EXPECT_TRUE(second->GetGameObject()->IsMarkedForDestroy());
    world.Frame();
    EXPECT_FALSE(engine::IsAlive(second));
    EXPECT_EQ(Manager::Instance(), first); // the duplicate's OnDestroy left the slot alone
    EXPECT_TRUE(first->GetGameObject()->SurvivesSceneLoads());

    engine::Destroy(first->GetGameObject());
    world.Frame();
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager* next = Add<Manager>("Next"); // the slot can be claimed again
    EXPECT_EQ(Manager::Instance(), next);
    EXPECT_EQ(Manager::Inits, 2);
}

TEST_F(SceneSingletonTest, OnlyAnAppWideInstanceSurvivesASceneLoad) {
    Plain* plain = Add<Plain>("Plain");
    SceneManager* scene = Add<SceneManager>("Scene");
    EXPECT_EQ(Plain::Instance(), plain);
    EXPECT_EQ(SceneManager::Instance(), scene);
    EXPECT_TRUE(plain->GetGameObject()->SurvivesSceneLoads());
    EXPECT_FALSE(scene->GetGameObject()->SurvivesSceneLoads());

    world.GetScene().Clear();
    world.Frame();
    EXPECT_EQ(Plain::Instance(), plain);
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    engine::Destroy(plain->GetGameObject());
    world.Frame();
    EXPECT_EQ(Plain::Instance(), nullptr);
}

TEST_F(SceneSingletonTest, TheLatestCopyTakesOverAndAnEarlierOnesEndLeavesIt) {
    engine::Ref<Latest> first = Add<Latest>("First");
    Latest* second = Add<Latest>("Second");
    EXPECT_EQ(Latest::Instance(), second);
    EXPECT_FALSE(first->GetGameObject()->IsMarkedForDestroy()); // nothing refuses a second copy

    engine::Destroy(first->GetGameObject());
    world.Frame();
    EXPECT_EQ(Latest::Instance(), second);
    engine::Destroy(second->GetGameObject());
    world.Frame();
    EXPECT_EQ(Latest::Instance(), nullptr);
}

} // namespace
} // namespace bp
