#include "app/templates/RewardTemplates.h"

#include "app/art/CarArt.h"
#include "app/art/MeshPicture.h"
#include "app/art/SoftRaster.h"
#include "app/art/UiArt.h"
#include "app/templates/UiKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/AnimationEvent.h"
#include "game/progress/SkinManager.h"
#include "game/ui/CoinReward.h"
#include "game/ui/CoinUI.h"
#include "game/ui/GrantCelebration.h"
#include "game/ui/ParkingScreen.h"
#include "game/ui/SkinReward.h"

namespace bp::app {

using namespace engine;

namespace {

// Above the game's canvas and its pop-ups, below the ads' canvas (1000) and the pause (2000).
constexpr int kGrantCanvasOrder = 500;

using ClipPtr = std::shared_ptr<AnimationClip>;

SpritePtr SpriteOf(std::shared_ptr<Texture> texture, const std::string& name) {
    texture->Name = name;
    texture->Wrap = TextureWrap::Clamp;
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    // The size has to be read before the next statement moves the texture away, since the pointer
    // is empty after that.
    sprite->TextureRect = {0, 0, float(texture->Width()), float(texture->Height())};
    sprite->SourceTexture = std::move(texture);
    return sprite;
}

// A parking lot seen from above and to the south: asphalt, white bays, and `cars` cars parked in
// them (the first cars of the collection), so each picture earned has one more.
SpritePtr ParkingPicture(int cars) {
    const int w = 480, h = 320;
    SoftRaster raster(w, h);
    raster.Clear(Color::Hex(0xBFD9EA));
    // Inverting the camera's placement gives the view matrix. The scale of -1 on z turns the
    // camera's forward axis round, so points ahead of it get a negative z in view space, as the
    // projection expects.
    const Matrix4x4 view =
        Matrix4x4::TRS({0, 7.5f, -7.2f}, Quaternion::Euler(48, 0, 0), {1, 1, -1}).Inverse();
    const Matrix4x4 vp = Matrix4x4::Perspective(40, float(w) / float(h), 0.1f, 60) * view;
    const Vector3 sun{-0.4f, 0.9f, -0.5f};
    MeshBuilder lot;
    lot.SetColor(Color::Hex(0x8FC46A)).Box({14, 0.1f, 10}, MeshBuilder::Place({0, -0.1f, 0}));
    lot.SetColor(Color::Hex(0x4A525C)).Box({9.6f, 0.1f, 5.4f}, MeshBuilder::Place({0, -0.04f, 0}));
    // Five lines, 2.2 apart from x = -4.4 to 4.4, mark out four bays.
    for (int i = 0; i <= 4; ++i)
        lot.SetColor(Color::White())
            .Box({0.08f, 0.02f, 2.2f}, MeshBuilder::Place({-4.4f + 2.2f * float(i), 0.02f, 0.9f}));
    // The cross line closes the bays at z = -0.2, which is where the lines above end: 0.9 less
    // half of 2.2.
    lot.SetColor(Color::White()).Box({8.9f, 0.02f, 0.08f}, MeshBuilder::Place({0, 0.02f, -0.2f}));
    raster.Draw(*lot.Build(), Matrix4x4::Identity(), vp, sun);
    // Cars stand midway between the lines, at x = -3.3, -1.1, 1.1 and 3.3, and take skin ids 1 to
    // 4. The second condition stops at the last bay, so a larger count still draws four cars.
    for (int i = 0; i < cars && i < 4; ++i)
        raster.Draw(
            *CarMesh(i + 1),
            Matrix4x4::TRS({-3.3f + 2.2f * float(i), 0, 0.95f}, Quaternion::Euler(0, 180, 0), Vector3::One()),
            vp, sun);
    auto texture = std::make_shared<Texture>(w, h);
    texture->SetPixels(raster.TakePixels());
    return SpriteOf(std::move(texture), "parking " + std::to_string(cars));
}

void RegisterPictures() {
    auto rows = SkinManager::ParseTable(LoadJson(SkinManager::TablePath), SkinManager::TablePath);
    for (const auto& row : rows) {
        const std::string path = SkinReward::IconPath(row->SkinId);
        const int id = row->SkinId;
        // Drawing a picture in software is slow, so the work waits until the path is first asked
        // for. The lambda keeps its own copies of the id and the path, because the row and the
        // loop's variables are gone by then.
        Resources::RegisterLazy<Sprite>(path, [id, name = path] {
            return std::const_pointer_cast<Sprite>(SpriteOf(DrawMeshPicture(*CarMesh(id), 400, 300), name));
        });
    }
    // Counts from 1 to 4 match the four bays that ParkingPicture draws. Capturing k by value gives
    // each loader its own number.
    for (int k = 1; k <= 4; ++k)
        Resources::RegisterLazy<Sprite>(ParkingScreen::PicturePath(k),
                                        [k] { return std::const_pointer_cast<Sprite>(ParkingPicture(k)); });
}

std::shared_ptr<AnimatorController> Controller(const char* name, const char* state, ClipPtr clip) {
    auto c = AnimatorController::Create(name);
    // Idle has no clip, so the object keeps its built pose while in this state.
    c->AddState(0, "Idle", nullptr);
    c->AddState(0, state, std::move(clip));
    return c;
}

// Makes a clip that swells the object and lets it settle at its normal size. With length 0.5 and
// peak 1.3 the scale reaches 1.3 at 0.175 seconds and is back to 1 at 0.5. The empty track path
// means the object that carries the animator, and x and y share a curve so the picture keeps its
// proportions.
ClipPtr Pulse(const char* name, float length, float peak) {
    ClipPtr clip = AnimationClip::Create(name, length);
    AnimationCurve curve({{0, 1}, {length * 0.35f, peak}, {length, 1}}, Interpolation::Smooth);
    clip->AddTrack("", "LocalScale.x", curve);
    clip->AddTrack("", "LocalScale.y", curve);
    return clip;
}

// The quiet button for turning an offer down, shared by the three screens: a clear fill leaves
// just the caption to be seen.
const ButtonStyle& Decline() {
    static const ButtonStyle style{.Fill = Color::Clear(),
                                   .Caption = "No thanks",
                                   .FontSize = 32,
                                   .Ink = Color(0.12f, 0.16f, 0.21f, 0.7f)};
    return style;
}

// The offers' card, from its bottom edge up: the decline, the way on, the waiting note, and the
// watch-video button, in whose place the word of a grant appears.
constexpr float kDeclineY = 50, kContinueY = 150, kVideoY = 300;
// On a landscape screen: the same column at the card's right, from its middle (the picture
// stands at the left).
constexpr float kWideDeclineY = -200, kWideContinueY = -80, kWideVideoY = 90;
// The title of a landscape card runs across its top.
void WideTitle(Label* title) {
    InLandscape(title->GetGameObject(), kTop, {0, -60}, {kWideCard.x - 60, 70});
}

// The watch-video button with its glow and the waiting note.
Button* VideoButton(GameObject& card, const char* caption, Ref<GameObject>& shine, Ref<GameObject>& loading,
                    float y = kVideoY) {
    const UiPalette& ui = ScreenPalette();
    GameObject* glow = Placed(card, "BtnShine", kBottom, {0, y}, {460, 150});
    InLandscape(glow, kCentre, {kWideRight, kWideVideoY}, {460, 150});
    AddImage(glow, RoundedRectSprite(460, 150, 75), Color(1, 0.85f, 0.3f, 0.55f));
    shine = glow;
    ButtonStyle watch{
        .Fill = ui.Video, .Glyph = Icon::Video, .HasIcon = true, .Caption = caption, .FontSize = 42};
    Button* get = MakeButton(card, "BtnGet", kBottom, {0, y}, {420, 120}, watch);
    InLandscape(get->GetGameObject(), kCentre, {kWideRight, kWideVideoY}, {420, 120});
    GameObject* wait = Placed(card, "Loading", kBottom, {0, y - 82}, {420, 40});
    InLandscape(wait, kCentre, {kWideRight, kWideVideoY - 82}, {420, 40});
    AddLabel(wait, "Loading video...", 26, Color(ui.Ink.r, ui.Ink.g, ui.Ink.b, 0.7f), false);
    loading = wait;
    return get;
}

// The way on, labelled, and the word that shows a grant in the video button's place; the decline.
Button* Continue(GameObject& card) {
    const UiPalette& ui = ScreenPalette();
    Button* button = MakeButton(card, "ContinueButton", kBottom, {0, kContinueY}, {320, 96},
                                {.Fill = ui.Primary, .Caption = "Continue", .FontSize = 40});
    InLandscape(button->GetGameObject(), kCentre, {kWideRight, kWideContinueY}, {320, 96});
    return button;
}

GameObject* GrantedNote(GameObject& card, const char* text) {
    const UiPalette& ui = ScreenPalette();
    GameObject* note =
        TextNode(card, "Granted", kBottom, {0, kVideoY}, {580, 110}, text, 44, ui.Ink)->GetGameObject();
    InLandscape(note, kCentre, {kWideRight, kWideVideoY}, {500, 110});
    note->SetActive(false);
    return note;
}

Button* NoThank(GameObject& card) {
    Button* button = MakeButton(card, "BtnNoThank", kBottom, {0, kDeclineY}, {300, 80}, Decline());
    InLandscape(button->GetGameObject(), kCentre, {kWideRight, kWideDeclineY}, {300, 80});
    return button;
}

void BuildSkinReward(GameObject& root) {
    const UiPalette& ui = ScreenPalette();
    Rect(&root)->Stretch();
    Veil(root, ui.Dim);
    auto* screen = root.AddComponent<SkinReward>();
    GameObject* card = Card(root, {640, 860});
    CardInLandscape(card, kWideCard);
    screen->LevelText = TextNode(*card, "LevelText", kTop, {0, -80}, {580, 70}, "", 48, ui.Ink);
    WideTitle(screen->LevelText.Get());
    Label* caption = TextNode(*card, "Caption", kTop, {0, -150}, {580, 50}, "A new car for your garage", 32,
                              ui.Ink, false);
    InLandscape(caption->GetGameObject(), kTop, {0, -125}, {kWideCard.x - 60, 50});
    screen->Icon = AddImage(Placed(*card, "Icon", kCentre, {0, 70}, {440, 330}), nullptr, Color::White());
    InLandscape(screen->Icon->GetGameObject(), kCentre, {kWideLeft + 10, -70}, {440, 330});
    ButtonStyle use{
        .Fill = ui.Video, .Glyph = Icon::Video, .HasIcon = true, .Caption = "Get it", .FontSize = 44};
    Button* useButton = MakeButton(*card, "UseButton", kBottom, {0, 210}, {420, 120}, use);
    InLandscape(useButton->GetGameObject(), kCentre, {kWideRight, -20}, {420, 120});
    Bind(useButton, screen, &SkinReward::OnClickUse);
    Button* cancel = MakeButton(*card, "BtnCancel", kBottom, {0, 80}, {300, 96}, Decline());
    InLandscape(cancel->GetGameObject(), kCentre, {kWideRight, -170}, {300, 96});
    Bind(cancel, screen, &SkinReward::OnClickCancel);
    screen->BtnCancel = cancel->GetGameObject();
    GameObject* notice = Placed(*card, "NetworkFail", kBottom, {0, 290}, {560, 44});
    InLandscape(notice, kCentre, {kWideRight, 75}, {500, 44});
    AddLabel(notice, "No video right now. Try again later.", 28, ui.Warning);
    notice->SetActive(false);
    screen->NetworkFail = notice;
}

// The coin counter that the coin offer shows while coins fly into it.
TemplateRef CoinCounterTemplate() {
    // Kept in a static, so the coin screens share one counter template however many of them are
    // built.
    static TemplateRef counter = std::make_shared<Template>(
        "CoinUI",
        [](GameObject& root) {
            const UiPalette& ui = ScreenPalette();
            Rect(&root)->Place(kTopRight, {-150, -92}, {230, 76});
            AddImage(&root, RoundedRectSprite(230, 76, 38), Color(ui.Ink.r, ui.Ink.g, ui.Ink.b, 0.6f));
            AddImage(Placed(root, "Icon", {0, 0.5f}, {38, 0}, {70, 70}), CoinSprite(), Color::White());
            auto* coin = root.AddComponent<CoinUI>();
            coin->CoinNum =
                AddLabel(Placed(root, "CoinNum", {0, 0.5f}, {148, 0}, {160, 76}), "0", 40, ui.LightText);
        },
        true);
    return counter;
}

void BuildCoinReward(GameObject& root) {
    const UiPalette& ui = ScreenPalette();
    Rect(&root)->Stretch();
    Veil(root, ui.Dim);
    auto* screen = root.AddComponent<CoinReward>();
    GameObject* card = Card(root, {640, 860});
    CardInLandscape(card, kWideCard);
    WideTitle(TextNode(*card, "Title", kTop, {0, -80}, {580, 70}, "Bonus coins", 52, ui.Ink));
    const Vector2 bigAt{0, 130}, bigAtWide{kWideLeft, 40};
    GameObject* big = Placed(*card, "BigCoin", kCentre, bigAt, {220, 220});
    InLandscape(big, kCentre, bigAtWide, {220, 220});
    AddImage(big, CoinSprite(), Color::White());
    auto* bigAnim = big->AddComponent<Animator>();
    bigAnim->SetController(Controller("BigCoin", "GetCoin", Pulse("GetCoin", 0.5f, 1.3f)));
    screen->BigCoin = bigAnim;
    screen->Num = TextNode(*card, "Num", kCentre, {0, -20}, {400, 80}, "+0", 60, ui.Ink);
    InLandscape(screen->Num->GetGameObject(), kCentre, {kWideLeft, -150}, {400, 80});
    screen->BtnGet = VideoButton(*card, "Get", screen->BtnShine, screen->Loading);
    Bind(screen->BtnGet.Get(), screen, &CoinReward::OnClickGet);
    screen->Granted = GrantedNote(*card, "The coins are yours!");
    Button* noThank = NoThank(*card);
    Bind(noThank, screen, &CoinReward::OnClickNoThank);
    screen->BtnNoThank = noThank->GetGameObject();
    Bind(Continue(*card), screen, &CoinReward::OnClickContinue);

    // Coins fly from the big coin up to the counter in the top right corner.
    GameObject* fly = Placed(root, "FlyCoins", kCentre, bigAt, {80, 80});
    InLandscape(fly, kCentre, bigAtWide, {80, 80});
    fly->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    ClipPtr flight = AnimationClip::Create("Fly", 0.9f);
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Coin" + std::to_string(i);
        AddImage(Placed(*fly, name.c_str(), kCentre, {0, 0}, {64, 64}), CoinSprite(), Color::White());
        const float start = 0.06f * float(i), end = start + 0.55f;
        const float wobble = float(i % 3 - 1) * 60;
        flight->AddTrack(name, "RectTransform.AnchoredPosition.x",
                         AnimationCurve({{0, 0}, {start, 0}, {(start + end) / 2, wobble}, {end, 210}},
                                        Interpolation::Smooth));
        flight->AddTrack(name, "RectTransform.AnchoredPosition.y",
                         AnimationCurve({{0, 0}, {start, 0}, {end, 640}}, Interpolation::Smooth));
    }
    flight->AddEvent(0.9f, "OnAnimFinished", [](GameObject& target, const ClipEvent&) {
        if (auto* e = target.GetComponent<AnimationEvent>()) e->OnAnimFinished();
    });
    auto* flyAnim = fly->AddComponent<Animator>();
    auto flyController = AnimatorController::Create("FlyCoins");
    flyController->AddState(0, "Fly", flight);
    flyAnim->SetController(flyController);
    screen->FlyCoins = flyAnim;
    screen->FlyCoinEvent = fly->AddComponent<AnimationEvent>();
    GameObject* mask = Stretched(root, "TouchMask");
    AddImage(mask, nullptr, Color::Clear(), true);
    screen->TouchMask = mask;
    screen->CoinUiTemplate = CoinCounterTemplate();
}

void BuildParkingScreen(GameObject& root) {
    const UiPalette& ui = ScreenPalette();
    Rect(&root)->Stretch();
    Veil(root, ui.Dim);
    auto* screen = root.AddComponent<ParkingScreen>();
    GameObject* card = Card(root, {640, 860});
    CardInLandscape(card, kWideCard);
    WideTitle(TextNode(*card, "Title", kTop, {0, -80}, {580, 70}, "Your parking lot", 48, ui.Ink));
    GameObject* picture = Placed(*card, "Parking", kCentre, {0, 110}, {510, 340});
    InLandscape(picture, kCentre, {kWideLeft, -40}, {450, 300});
    screen->ParkingSpriteRenderer = AddImage(picture, nullptr, Color::White());
    auto* anim = picture->AddComponent<Animator>();
    anim->SetController(Controller("Parking", "Get", Pulse("Get", 0.6f, 1.12f)));
    screen->ParkingAnim = anim;
    screen->BtnGet = VideoButton(*card, "Park it", screen->BtnShine, screen->Loading);
    Bind(screen->BtnGet.Get(), screen, &ParkingScreen::OnClickGet);
    screen->Granted = GrantedNote(*card, "Parked! One more car in your lot");
    Button* noThank = NoThank(*card);
    Bind(noThank, screen, &ParkingScreen::OnClickNoThank);
    screen->BtnNoThank = noThank->GetGameObject();
    Bind(Continue(*card), screen, &ParkingScreen::OnClickContinue);
}

} // namespace

void BuildGrantCelebration(Scene& scene) {
    const UiPalette& ui = ScreenPalette();
    GameObject* root = scene.CreateObject<RectTransform>("GrantCanvas");
    root->AddComponent<Canvas>()->SortOrder = kGrantCanvasOrder;
    auto* celebration = root->AddComponent<GrantCelebration>();
    // A dark pill with the word, the picture of what was granted (if any) framed above it, and
    // sparks flying out in front.
    GameObject* card = Placed(*root, "Celebration", kCentre, {0, 60}, {560, 100});
    // Lower on a landscape screen, so the picture above the pill stays on it.
    InLandscape(card, kCentre, {0, -20}, {560, 100});
    auto* group = card->AddComponent<CanvasGroup>();
    group->BlocksRaycasts = false;
    celebration->Group = group;
    GameObject* frame = Placed(*card, "Frame", kTop, {0, 150}, {330, 250});
    AddImage(frame, RoundedRectSprite(330, 250, 36), ui.Panel);
    celebration->Picture =
        AddImage(Placed(*frame, "Picture", kCentre, {0, 0}, {300, 225}), nullptr, Color::White());
    celebration->PictureFrame = frame;
    AddImage(Placed(*card, "Pill", kCentre, {0, 0}, {560, 100}), RoundedRectSprite(560, 100, 50), ui.Ink);
    celebration->Title = TextNode(*card, "Title", kCentre, {0, 2}, {520, 90}, "", 42, ui.LightText);
    const Color sparks[] = {ui.Primary, ui.Video, ui.Secondary, Color::Hex(0xFFD45C)};
    for (int i = 0; i < 12; ++i) {
        GameObject* spark = Placed(*card, ("Spark" + std::to_string(i)).c_str(), kCentre, {0, 0}, {26, 26});
        AddImage(spark, CircleSprite(26), sparks[i % 4]);
        celebration->Sparks.push_back(Rect(spark));
    }
    celebration->Card = card;
}

RewardTemplates MakeRewardTemplates() {
    // Registered before the templates are handed out, so a screen built from them finds its
    // picture paths in place.
    RegisterPictures();
    RewardTemplates t;
    // The last argument goes with the UI templates, whose builders lay out the root itself through
    // Rect.
    t.SkinReward = std::make_shared<Template>("SkinReward", BuildSkinReward, true);
    t.CoinReward = std::make_shared<Template>("CoinReward", BuildCoinReward, true);
    t.ParkingScreen = std::make_shared<Template>("ParkingScreen", BuildParkingScreen, true);
    return t;
}

} // namespace bp::app
