// Singleton<T>: one slot per type, filled by Create, replaced by a second Create, emptied by Destroy.

#include "framework/core/Singleton.h"

#include <gtest/gtest.h>
#include <memory>

namespace bp {
namespace {

class Hidden {
public:
    static inline int Alive = 0;
    ~Hidden() { --Alive; }

private:
    friend class Singleton<Hidden>;
    Hidden() { ++Alive; }
};

struct Other {};

TEST(SingletonTest, CreateReplaceAndDestroyKeepOneSlotPerType) {
    EXPECT_EQ(Singleton<Hidden>::Instance(), nullptr);

    Singleton<Hidden>::Create(); // reaches the private constructor
    std::shared_ptr<Hidden> first = Singleton<Hidden>::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Singleton<Hidden>::Instance(), first);
    EXPECT_EQ(Singleton<Other>::Instance(), nullptr);

    Singleton<Hidden>::Create();
    EXPECT_NE(Singleton<Hidden>::Instance(), first);
    EXPECT_EQ(Hidden::Alive, 2); // the old object lives on while somebody holds it

    Singleton<Hidden>::Destroy();
    EXPECT_EQ(Singleton<Hidden>::Instance(), nullptr);
    EXPECT_EQ(Hidden::Alive, 1);
    first.reset();
    EXPECT_EQ(Hidden::Alive, 0);
}

} // namespace
} // namespace bp
