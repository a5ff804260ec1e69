// The cars of the skin collection: every row of the shipped skin table has a car template and an
// icon drawn from its model; each icon shows a car in its own body colour, and no two look alike.

#include "app/art/CarArt.h"
#include "app/templates/CarTemplates.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/progress/SkinManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace bp::app {
namespace {

TEST(CarArtTest, EverySkinHasACarAndAnIconOfItsOwnColour) {
    engine::Resources::Clear();
    RegisterCarTemplates();
    auto rows = SkinManager::ParseTable(engine::LoadJson(SkinManager::TablePath), SkinManager::TablePath);
    std::set<std::vector<uint8_t>> pictures;
    for (const auto& row : rows) {
        SCOPED_TRACE(row->Prefab);
        EXPECT_TRUE(row->GetPrefab());
        auto icon = row->GetIconprite();
        ASSERT_TRUE(icon && icon->SourceTexture);
        EXPECT_EQ(row->GetIconprite(), icon) << "drawn once, then shared";
        const engine::Texture& t = *icon->SourceTexture;
        const engine::Color body = CarLookOf(row->SkinId).Body;
        int covered = 0, bodyLike = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                engine::Color c = t.GetPixel(x, y);
                if (c.a < 0.5f) continue;
                ++covered;
                // Lit or shaded, the body's hue: its channels in the same proportions.
                float k = (c.r + c.g + c.b) / std::max(1e-3f, body.r + body.g + body.b);
                if (std::abs(c.r - body.r * k) < 0.06f && std::abs(c.g - body.g * k) < 0.06f &&
                    std::abs(c.b - body.b * k) < 0.06f)
                    ++bodyLike;
            }
        const int all = t.Width() * t.Height();
        EXPECT_GT(covered, all / 5) << "the car fills a good part of its icon";
        EXPECT_LT(covered, all * 9 / 10) << "with room around it";
        EXPECT_GT(bodyLike, covered / 6) << "the body colour shows";
        EXPECT_TRUE(pictures.insert(t.Pixels()).second) << "looks like another skin";
    }
    engine::Resources::Clear();
}

} // namespace
} // namespace bp::app
