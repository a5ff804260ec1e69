#include "ads/AdScreen.h"

#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/HouseAds.h"

#include <cmath>

namespace bp {

using namespace engine;

namespace {
constexpr int kAdCanvasOrder = 1000;

GameObject* UiChild(Scene& scene, const char* name, GameObject* parent) {
    return scene.CreateObject<RectTransform>(name, parent->GetTransform());
}
// The cast is unchecked. It holds because UiChild creates its objects with a RectTransform; do not
// pass an object made in another way, such as the canvas root.
RectTransform* RectOf(GameObject* obj) {
    return static_cast<RectTransform*>(obj->GetTransform());
}
Label* AddLabel(Scene& scene, GameObject* parent, const char* name, Vector2 anchor, Vector2 size,
                int fontSize) {
    GameObject* obj = UiChild(scene, name, parent);
    RectOf(obj)->Place(anchor, {0, 0}, size);
    auto* label = obj->AddComponent<Label>();
    label->FontSize = fontSize;
    // Labels let touches through, so a tap on the close button's text still reaches the button
    // beneath it.
    label->RaycastTarget = false;
    return label;
}

// The match is exact and in lower case; an unknown network name is displayed unchanged.
std::string NetworkTitle(const std::string& network) {
    if (network == "admob") return "AdMob";
    if (network == "fbad") return "FBAd";
    if (network == "uad") return "UAd";
    return network;
}
} // namespace

AdScreen* AdScreen::Build(Scene& scene) {
    GameObject* root = scene.CreateObject("AdCanvas");
    root->DontDestroyOnLoad();
    root->AddComponent<Canvas>()->SortOrder = kAdCanvasOrder;
    auto* screen = root->AddComponent<AdScreen>();

    // The strip: full width, slim, on the bottom edge; it takes no touches.
    GameObject* banner = UiChild(scene, "Banner", root);
    RectTransform* strip = RectOf(banner);
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, sdk::HouseAds::kBannerHeight});
    strip->SetAnchoredPosition({0, 0});
    auto* stripImage = banner->AddComponent<Image>();
    stripImage->SetColor(Color::Hex(0x2E3A4F));
    stripImage->RaycastTarget = false;
    screen->BannerText = AddLabel(scene, banner, "Text", {0.5f, 0.5f}, {700, 48}, 24);
    screen->BannerText->SetColor(Color::Hex(0xF4F7FB));
    banner->SetActive(false);
    screen->Banner = banner;

    // The overlay: covers the screen and swallows every touch.
    GameObject* overlay = UiChild(scene, "Overlay", root);
    RectOf(overlay)->Stretch();
    overlay->AddComponent<Image>()->SetColor(Color::Hex(0x1B2433));
    screen->Title = AddLabel(scene, overlay, "Title", {0.5f, 0.62f}, {680, 200}, 48);
    screen->Title->SetColor(Color::Hex(0xF4F7FB));
    screen->Countdown = AddLabel(scene, overlay, "Countdown", {0.5f, 0.45f}, {680, 80}, 36);
    screen->Countdown->SetColor(Color::Hex(0xC9D6E8));
    GameObject* close = UiChild(scene, "Close", overlay);
    RectOf(close)->Place({1, 1}, {-130, -80}, {200, 96});
    close->AddComponent<Image>()->SetColor(Color::Hex(0xF4F7FB));
    screen->CloseButton = close->AddComponent<Button>();
    screen->CloseButton->OnClick.AddListener([] { sdk::HouseAds::Close(); });
    screen->CloseText = AddLabel(scene, close, "Text", {0.5f, 0.5f}, {200, 96}, 32);
    screen->CloseText->SetColor(Color::Hex(0x1B2433));
    screen->CloseText->SetText("Close");
    overlay->SetActive(false);
    screen->Overlay = overlay;
    return screen;
}

float AdScreen::BannerHeightShown() {
    return sdk::HouseAds::Banner() && GAWrapper::ShowAd() ? sdk::HouseAds::kBannerHeight : 0.f;
}

void AdScreen::LateUpdate() {
    const auto banner = sdk::HouseAds::Banner();
    const bool showBanner = BannerHeightShown() > 0;
    if (Banner && Banner->ActiveSelf() != showBanner) Banner->SetActive(showBanner);
    if (showBanner && BannerText)
        BannerText->SetText("Ad - " + NetworkTitle(banner->Network) + " house ad - Blockpark");

    const auto& shown = sdk::HouseAds::Shown();
    if (Overlay && Overlay->ActiveSelf() != shown.has_value()) Overlay->SetActive(shown.has_value());
    if (!shown) return;
    const bool rewarded = shown->Format == sdk::AdFormat::Rewarded;
    if (Title)
        Title->SetText(std::string(rewarded ? "Video ad" : "Advertisement") + "\n" +
                       NetworkTitle(shown->Network) + " house ad");
    if (Countdown) {
        const int left = static_cast<int>(std::ceil(shown->Remaining()));
        if (rewarded)
            Countdown->SetText(shown->Rewarded ? "Reward earned: close when you like"
                                               : "Reward in " + std::to_string(left) + " s");
        else
            Countdown->SetText(left > 0 ? "You can close this ad in " + std::to_string(left) + " s" : "");
    }
    if (CloseButton) CloseButton->GetGameObject()->SetActive(shown->CanClose());
}

} // namespace bp
