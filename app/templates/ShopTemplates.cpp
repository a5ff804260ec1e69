#include "app/templates/ShopTemplates.h"

#include "app/art/CarView.h"
#include "app/art/UiArt.h"
#include "app/templates/UiKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SceneEffects.h"
#include "game/ui/CarSkinItemUI.h"
#include "game/ui/CoinUI.h"
#include "game/ui/GameScreen.h"
#include "game/ui/ShopScreen.h"

#include <string>

namespace bp::app {

using namespace engine;

namespace {

// Where the shop's car stands: far from the board, so no scene camera sees it.
constexpr float kStageX = 200;
constexpr float kCellW = 176, kCellH = 150, kGapX = 14, kGapY = 14;
// The card on a landscape screen, the middles of its two sides, and the scale of its pages there.
const Vector2 kWideShop{1240, 640};
constexpr float kShopLeft = -330, kShopRight = 300, kPagesWide = 0.75f;

const Color kCell = Color::Hex(0xFFFFFF);
const Color kSelect = Color::Hex(0x3CB878);
const Color kRoulette = Color::Hex(0xFFD84A);

// One controller serves the bursts of all cells. The clip grows its object from 0.4 to 1.5 while
// it fades to nothing by 0.6 s; Idle has no clip, so nothing moves until Play is asked for.
std::shared_ptr<AnimatorController> UnlockController() {
    static std::shared_ptr<AnimatorController> controller = [] {
        auto clip = AnimationClip::Create("Play", 0.6f);
        AnimationCurve grow({{0, 0.4f}, {0.25f, 1.25f}, {0.6f, 1.5f}}, Interpolation::Smooth);
        clip->AddTrack("", "LocalScale.x", grow);
        clip->AddTrack("", "LocalScale.y", grow);
        clip->AddTrack("", "CanvasGroup.Alpha",
                       AnimationCurve({{0, 1}, {0.3f, 0.9f}, {0.6f, 0}}, Interpolation::Smooth));
        auto c = AnimatorController::Create("ShopUnlock");
        c->AddState(0, "Idle", nullptr);
        c->AddState(0, "Play", clip);
        return c;
    }();
    return controller;
}

// One cell: its card, the two highlights, the icon and the unlock burst.
void BuildCell(GameObject& page, int k) {
    const std::string name = "Item" + std::to_string(k);
    // Cells count from 1, left to right and top to bottom, around the middle of the page. Item1
    // gets column 0 and row 0, so it stands at (-190, 164); Item5 is at (0, 0) and Item9 at (190,
    // -164).
    const int col = (k - 1) % 3, row = (k - 1) / 3;
    const Vector2 pos{(float(col) - 1) * (kCellW + kGapX), (1 - float(row)) * (kCellH + kGapY)};
    GameObject* cell = Placed(page, name.c_str(), kCentre, pos, {kCellW, kCellH});
    auto* item = cell->AddComponent<CarSkinItemUI>();
    // The highlight is 12 units larger than the card and made before it, so the card covers its
    // middle and a 6 unit rim shows. The yellow one works the same way and lies over the green.
    GameObject* select = Placed(*cell, "BgSelect", kCentre, {0, 0}, {kCellW + 12, kCellH + 12});
    AddImage(select, RoundedRectSprite(int(kCellW) + 12, int(kCellH) + 12, 30), kSelect);
    GameObject* roulette = Placed(*cell, "BgRandoming", kCentre, {0, 0}, {kCellW + 12, kCellH + 12});
    AddImage(roulette, RoundedRectSprite(int(kCellW) + 12, int(kCellH) + 12, 30), kRoulette);
    Image* card =
        AddImage(Stretched(*cell, "Card"), RoundedRectSprite(int(kCellW), int(kCellH), 26), kCell, true);
    Image* icon =
        AddImage(Placed(*cell, "Icon", kCentre, {0, 0}, {kCellW - 16, kCellH - 16}), nullptr, Color::White());
    GameObject* burst = Placed(*cell, "Unlock", kCentre, {0, 0}, {kCellW, kCellH});
    // The burst lies over the card, so it must let touches through or it would block clicks on the
    // cell while it plays. The clip's alpha track needs this same group.
    burst->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    AddImage(burst, RoundedRectSprite(int(kCellW), int(kCellH), 26), Color(1, 0.95f, 0.6f, 0.8f));
    auto* anim = burst->AddComponent<Animator>();
    anim->SetController(UnlockController());
    burst->SetActive(false);
    auto* button = cell->AddComponent<Button>();
    // The card is the button's graphic and the one image of the cell set to catch touches; the
    // highlights and the icon are only drawn.
    button->TargetGraphic = card;
    item->Icon = icon;
    item->UnlockSprite = nullptr; // set by the panel: the lock on a grey card
    item->BgSelect = select;
    item->BgRandoming = roulette;
    item->Anim = anim;
    Bind(button, item, &CarSkinItemUI::OnClick);
}

// The template is made once and shared: the first page is built from it here, and the shop gets
// the same one for further pages. Both pages thus have the same nine cells, Item1 to Item9.
TemplateRef PageTemplate() {
    static TemplateRef page = std::make_shared<Template>(
        "Page",
        [](GameObject& root) {
            Rect(&root)->Place(kCentre, {0, 0}, {3 * kCellW + 2 * kGapX, 3 * kCellH + 2 * kGapY});
            for (int k = 1; k <= 9; ++k)
                BuildCell(root, k);
            for (CarSkinItemUI* item : root.GetComponentsInChildren<CarSkinItemUI>(true))
                item->UnlockSprite = IconSprite(Icon::Lock);
        },
        true);
    return page;
}

// A buy button whose own picture is its face, so its tint and alpha reach the price on it.
Button* BuyButton(GameObject& parent, const char* name, Label*& price) {
    const UiPalette& ui = ScreenPalette();
    GameObject* obj = Placed(parent, name, kBottom, {0, 96}, {360, 104});
    InLandscape(obj, kCentre, {kShopLeft, -230}, {360, 104});
    Image* face = AddImage(obj, RoundedRectSprite(360, 104, 52), ui.Primary, true);
    auto* button = obj->AddComponent<Button>();
    button->TargetGraphic = face;
    AddImage(Placed(*obj, "Coin", kCentre, {-96, 2}, {64, 64}), CoinSprite(), Color::White());
    price = TextNode(*obj, "Price", kCentre, {30, 2}, {200, 90}, "0", 46, ui.LightText);
    return button;
}

} // namespace

ShopScreen* BuildShopPanel(Transform* canvas, GameScreen* hud) {
    const UiPalette& ui = ScreenPalette();
    Scene* scene = canvas->GetGameObject()->GetScene();
    GameObject* root = Node(canvas, "ShopScreen");
    Rect(root)->Stretch();
    Veil(*root, ui.Dim);
    auto* shop = root->AddComponent<ShopScreen>();
    // On a landscape screen the car, its title and the buy button at the left, the pages at the
    // right (shown smaller: their cells are pictures, no words).
    GameObject* card = Card(*root, {680, 1160}, -10);
    CardInLandscape(card, kWideShop);
    InLandscape(TextNode(*card, "Title", kTop, {0, -64}, {420, 80}, "Garage", 56, ui.Ink)->GetGameObject(),
                kCentre, {kShopLeft - 90, 265}, {300, 80});

    // The coins the player has, beside the title.
    GameObject* coins = Placed(*card, "CoinUI", kTopLeft, {110, -64}, {180, 64});
    InLandscape(coins, kCentre, {kShopLeft + 130, 265}, {180, 64});
    AddImage(coins, RoundedRectSprite(180, 64, 32), Color(ui.Ink.r, ui.Ink.g, ui.Ink.b, 0.8f));
    AddImage(Placed(*coins, "Icon", {0, 0.5f}, {32, 0}, {56, 56}), CoinSprite(), Color::White());
    auto* coinUi = coins->AddComponent<CoinUI>();
    coinUi->CoinNum =
        AddLabel(Placed(*coins, "CoinNum", {0, 0.5f}, {110, 0}, {110, 60}), "0", 34, ui.LightText);

    // The car view: a picture the car is drawn into.
    GameObject* viewObj = Placed(*card, "CarView", kTop, {0, -290}, {600, 360});
    InLandscape(viewObj, {.Position = {kShopLeft, 40}, .Size = {600, 360}, .Scale = {0.8f, 0.8f}});
    AddImage(Placed(*viewObj, "Frame", kCentre, {0, 0}, {612, 372}), RoundedRectSprite(612, 372, 30),
             ui.Secondary);
    Image* picture =
        AddImage(Placed(*viewObj, "Picture", kCentre, {0, 0}, {600, 360}), nullptr, Color::White());

    GameObject* stage = scene->CreateObject("ShopCarStage");
    stage->GetTransform()->SetPosition({kStageX, 0, 0});
    GameObject* carRoot = scene->CreateObject("CarRoot", stage->GetTransform());
    carRoot->AddComponent<ItemRotate>()->Speed = 40;
    carRoot->GetTransform()->SetLocalEulerAngles({0, 150, 0});
    GameObject* eye = scene->CreateObject("ShopCamera", stage->GetTransform());
    eye->GetTransform()->SetLocalPosition({0, 1.25f, -4.5f});
    eye->GetTransform()->SetLocalEulerAngles({13, 0, 0});
    auto* view = viewObj->AddComponent<CarView>();
    view->Eye = eye->GetTransform();
    view->Root = carRoot->GetTransform();
    view->Screen = picture;
    view->Width = 400;
    view->Height = 240;

    // The pages slide inside PageRoot; the first page is built here, the second by the shop. The
    // view around it clips them, so the page out of view is never drawn beside the panel.
    GameObject* pageView = Placed(*card, "PageView", kCentre, {0, -150}, {620, 500});
    InLandscape(pageView,
                {.Position = {kShopRight, 10}, .Size = {620, 500}, .Scale = {kPagesWide, kPagesWide}});
    const float arrowX = 620 * kPagesWide / 2 + 42;
    pageView->AddComponent<RectMask>();
    GameObject* pageRoot = Placed(*pageView, "PageRoot", kCentre, {0, 0}, {600, 480});
    GameObject* first = Instantiate(PageTemplate(), pageRoot->GetTransform());
    first->Name = "Page1";
    Button* last = MakeButton(*card, "LastPageButton", {0, 0.5f}, {40, -150}, {72, 120},
                              {.Fill = ui.Secondary, .Glyph = Icon::ArrowLeft, .HasIcon = true});
    InLandscape(last->GetGameObject(), kCentre, {kShopRight - arrowX, 10}, {72, 120});
    Button* next = MakeButton(*card, "NextPageButton", {1, 0.5f}, {-40, -150}, {72, 120},
                              {.Fill = ui.Secondary, .Glyph = Icon::ArrowRight, .HasIcon = true});
    InLandscape(next->GetGameObject(), kCentre, {kShopRight + arrowX, 10}, {72, 120});
    std::vector<Ref<Image>> dots;
    dots.reserve(2);
    for (int i = 0; i < 2; ++i) {
        GameObject* dot =
            Placed(*card, i == 0 ? "Dot1" : "Dot2", kBottom, {float(i) * 40 - 20, 190}, {22, 22});
        InLandscape(dot, kCentre, {kShopRight + float(i) * 40 - 20, -215}, {22, 22});
        dots.push_back(AddImage(dot, CircleSprite(22), Color::White()));
    }
    Label* price1 = nullptr;
    Label* price2 = nullptr;
    Button* buy1 = BuyButton(*card, "Buy100Button", price1);
    Button* buy2 = BuyButton(*card, "Buy1000Button", price2);
    MakeButton(*card, "CloseButton", kTopRight, {-56, -60}, {88, 88},
               {.Fill = ui.Secondary, .Glyph = Icon::Close, .HasIcon = true});

    // Over everything while a page slides or the roulette runs.
    GameObject* mask = Stretched(*root, "TouchMask");
    AddImage(mask, nullptr, Color::Clear(), true);
    mask->SetActive(false);

    shop->Camera = eye->GetTransform();
    shop->CarRoot = carRoot->GetTransform();
    shop->CamX2 = kStageX;
    shop->CamX1 = kStageX - 5;
    shop->CamX3 = kStageX + 5;
    shop->TouchMask = mask;
    shop->PageTemplate = first->GetTransform();
    shop->PageCopy = PageTemplate();
    shop->PageRoot = Rect(pageRoot);
    shop->BtnLastPage = last;
    shop->BtnNextPage = next;
    shop->PointOnColor = ui.Secondary;
    shop->PointOffColor = Color(ui.Secondary.r, ui.Secondary.g, ui.Secondary.b, 0.3f);
    shop->PagePoints = dots;
    shop->BtnBuys = {buy1, buy2};
    shop->BtnBuyCostTexts = {price1, price2};
    shop->Page1Costs.assign(std::begin(kPage1Costs), std::end(kPage1Costs));
    shop->Page2Costs.assign(std::begin(kPage2Costs), std::end(kPage2Costs));
    shop->RandomIntervalCurve = AnimationCurve({{0, 0}, {0.6f, 0.25f}, {1, 1}}, Interpolation::Smooth);

    Bind(last, shop, &ShopScreen::OnClickLastPage);
    Bind(next, shop, &ShopScreen::OnClickNextPage);
    Bind(buy1, shop, &ShopScreen::OnClick100Buy);
    Bind(buy2, shop, &ShopScreen::OnClick1000Buy);
    Ref<ShopScreen> self = shop;
    Ref<GameObject> panel = root;
    card->GetTransform()
        ->Find("CloseButton")
        ->GetGameObject()
        ->GetComponent<Button>()
        ->OnClick.AddListener([self, panel] {
            if (self) self->OnClickClose();
            if (panel) panel->SetActive(false);
        });
    root->SetActive(false);
    stage->SetActive(true);
    if (hud)
        if (Transform* skin = hud->GetTransform()->Find("Safe/Bottom/SkinButton"))
            skin->GetGameObject()->GetComponent<Button>()->OnClick.AddListener([panel] {
                if (panel) panel->SetActive(true);
            });
    return shop;
}

} // namespace bp::app
