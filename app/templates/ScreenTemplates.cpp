#include "app/templates/ScreenTemplates.h"

#include "app/art/UiArt.h"
#include "app/art/WaitingPictures.h"
#include "app/templates/UiKit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ShapeLayout.h"
#include "framework/utils/AnimationEvent.h"
#include "game/flow/Guide.h"
#include "game/ui/CoinUI.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GuideScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PausedScreen.h"
#include "game/ui/ProgressUI.h"
#include "game/ui/ResultScoreUI.h"
#include "game/ui/SettingButtons.h"
#include "game/ui/SettingMenu.h"
#include "game/ui/SuccScreen.h"
#include "game/ui/UIManager.h"

#include <functional>
#include <string>

namespace bp::app {

using namespace engine;

namespace {

// Above the ads' canvas (1000): nothing covers the pause screen.
constexpr int kPauseSortOrder = 2000;
// The width of the HUD's columns on a landscape screen: the level's name and its progress fit.
constexpr float kHudColumn = 360;

// Clips of the screens -------------------------------------------------------------------------

using ClipPtr = std::shared_ptr<AnimationClip>;

// Adds one curve to a clip. The path leads from the object that holds the animator down to the
// moved child, and an empty path means that object itself. Key times are in seconds.
void Track(const ClipPtr& clip, const char* path, const char* property, std::initializer_list<Keyframe> keys,
           Interpolation mode = Interpolation::Smooth) {
    clip->AddTrack(path, property, AnimationCurve(keys, mode));
}
// Puts the same keys on x and y, so the object keeps its proportions; z is left alone.
void ScaleTrack(const ClipPtr& clip, const char* path, std::initializer_list<Keyframe> keys) {
    Track(clip, path, "LocalScale.x", keys);
    Track(clip, path, "LocalScale.y", keys);
}

// Clip events use this to reach a component on the animated object itself, not on its children. If
// the component isn't there, the event does nothing.
template <class T> void CallOn(GameObject& target, void (T::*method)()) {
    if (T* c = target.GetComponent<T>()) (c->*method)();
}

// Made on the first call and then shared by every animator that asks, so it must hold nothing that
// belongs to one HUD.
std::shared_ptr<AnimatorController> HudController() {
    static std::shared_ptr<AnimatorController> controller = [] {
        const float show = 0.45f, close = 0.4f;
        ClipPtr showClip = AnimationClip::Create("Show", show);
        // Top is 340 units high and hangs from the upper edge of the safe area, so a start at 360
        // puts it more than its own height above its resting place. Bottom is 260 high and starts
        // 320 below for the same reason.
        Track(showClip, "Safe/Top", "RectTransform.AnchoredPosition.y", {{0, 360}, {show, 0}});
        Track(showClip, "Safe/Bottom", "RectTransform.AnchoredPosition.y", {{0, -320}, {show, 0}});
        // The fade ends at 60% of the slide, 0.27 s of 0.45, so the bands are fully opaque while
        // they settle. It needs the CanvasGroup that BuildHud puts on the root.
        Track(showClip, "", "CanvasGroup.Alpha", {{0, 0}, {show * 0.6f, 1}});
        ClipPtr closeClip = AnimationClip::Create("Close", close);
        Track(closeClip, "Safe/Top", "RectTransform.AnchoredPosition.y", {{0, 0}, {close, 360}});
        Track(closeClip, "Safe/Bottom", "RectTransform.AnchoredPosition.y", {{0, 0}, {close, -320}});
        Track(closeClip, "", "CanvasGroup.Alpha", {{0, 1}, {close, 0}});
        // The reset button dips to 0.82, swells to 1.12 and ends at 1. It starts and ends at the
        // normal size, so a replay leaves no lasting change.
        ClipPtr retry = AnimationClip::Create("Retry", 0.35f);
        ScaleTrack(retry, "Safe/Bottom/ResetButton", {{0, 1}, {0.1f, 0.82f}, {0.24f, 1.12f}, {0.35f, 1}});
        auto c = AnimatorController::Create("GameScreen");
        // The first argument is the layer. Show and Close share layer 0, since both move the
        // bands, while Retry sits on layer 2 and can run beside them. The Idle states have no
        // clip, which gives a layer a state that moves nothing.
        c->AddState(0, "Idle", nullptr);
        c->AddState(0, "Show", showClip);
        c->AddState(0, "Close", closeClip);
        c->AddState(1, "Idle", nullptr);
        c->AddState(2, "Idle", nullptr);
        c->AddState(2, "Retry", retry);
        return c;
    }();
    return controller;
}

// A settings panel's clips: it grows out of its corner and shrinks back; the end of each tells
// the panel that it may take the next click.
std::shared_ptr<AnimatorController> SettingController(bool viaAnimationEvent) {
    // The flag is captured by value, since the clips keep this function long after the call has
    // returned. With true, the object that carries the animator needs an AnimationEvent, as on the
    // main screen; with false it needs a SettingMenu, as in the HUD.
    auto finished = [viaAnimationEvent](GameObject& target, const ClipEvent&) {
        if (viaAnimationEvent) {
            CallOn(target, &AnimationEvent::OnAnimFinished);
        } else {
            CallOn(target, &SettingMenu::OnSettingAnimFinished);
        }
    };
    const float t = 0.22f;
    ClipPtr open = AnimationClip::Create("Open", t);
    // The panel overshoots to 1.06 at 0.165 s and settles at 1 at 0.22 s. The tracks name the
    // child "Panel", so the root with the animator keeps its own scale.
    ScaleTrack(open, "Panel", {{0, 0}, {t * 0.75f, 1.06f}, {t, 1}});
    Track(open, "Panel", "CanvasGroup.Alpha", {{0, 0}, {t * 0.5f, 1}});
    // The event sits on the last key of the clip, so the panel has reached its full size when the
    // call comes. Close reports through the same function.
    open->AddEvent(t, "OnSettingAnimFinished", finished);
    ClipPtr close = AnimationClip::Create("Close", t);
    ScaleTrack(close, "Panel", {{0, 1}, {t, 0}});
    // Labels keep their font size under a scale: the closed panel also fades out.
    Track(close, "Panel", "CanvasGroup.Alpha", {{0, 1}, {t * 0.8f, 0}});
    close->AddEvent(t, "OnSettingAnimFinished", finished);
    auto c = AnimatorController::Create("Setting");
    c->AddState(0, "Close", close);
    c->AddState(0, "Open", open);
    return c;
}

// The card of a pop-up: pops in when the screen opens; the fail screen's "Close" shrinks it
// away and then hands over to OnCloseAnimEnd.
std::shared_ptr<AnimatorController> PopupController(bool withClose) {
    // Both clips expect a child named "Card" to scale and a CanvasGroup on the root to fade. The
    // fade-in ends at 0.15 s, halfway through, and the card passes 1.05 at 0.21 s before it
    // settles.
    const float in = 0.3f, out = 0.3f;
    ClipPtr open = AnimationClip::Create("Open", in);
    ScaleTrack(open, "Card", {{0, 0.6f}, {in * 0.7f, 1.05f}, {in, 1}});
    Track(open, "", "CanvasGroup.Alpha", {{0, 0}, {in * 0.5f, 1}});
    auto c = AnimatorController::Create(withClose ? "FailScreen" : "Popup");
    c->AddState(0, "Open", open);
    if (withClose) {
        ClipPtr close = AnimationClip::Create("Close", out);
        ScaleTrack(close, "Card", {{0, 1}, {out, 0.6f}});
        Track(close, "", "CanvasGroup.Alpha", {{0, 1}, {out, 0}});
        // The handler looks for FailScreen on the object with the animator, so both must sit on
        // the pop-up's root, as BuildFailScreen places them.
        close->AddEvent(out, "OnCloseAnimEnd", [](GameObject& target, const ClipEvent&) {
            CallOn(target, &FailScreen::OnCloseAnimEnd);
        });
        c->AddState(0, "Close", close);
    }
    return c;
}

// With unscaled set, the clips follow real time and keep running when the game's time scale is
// zero. The settings panels use this; the HUD and the pop-ups keep the animator's default mode.
Animator* AddAnimator(GameObject& obj, std::shared_ptr<AnimatorController> controller,
                      bool unscaled = false) {
    auto* anim = obj.AddComponent<Animator>();
    anim->SetController(std::move(controller));
    if (unscaled) anim->Mode = Animator::UpdateMode::UnscaledTime;
    return anim;
}

// The settings panel's content: the sound and the vibration switches with their captions.
void SettingSwitches(GameObject& panel) {
    const UiPalette& ui = ScreenPalette();
    // One row per switch: its object name, its caption, the icons for on and off, and its distance
    // from the panel's middle. Both rows go through the same layout code, so the two switches stay
    // aligned.
    struct Row {
        const char* Name;
        const char* Caption;
        Icon On, Off;
        float X;
    };
    for (const Row& row : {Row{"SoundButton", "Sound", Icon::SoundOn, Icon::SoundOff, -75},
                           Row{"VibratorButton", "Vibration", Icon::VibrateOn, Icon::VibrateOff, 75}}) {
        ButtonStyle style{.Fill = ui.Secondary, .Glyph = row.On, .HasIcon = true};
        Button* button = MakeButton(panel, row.Name, kCentre, {row.X, 22}, {112, 112}, style);
        // Relies on MakeButton giving a button with HasIcon a child named "Icon". The result is
        // used unchecked, so that name and the HasIcon flag must stay.
        Image* icon =
            button->GetGameObject()->GetTransform()->Find("Icon")->GetGameObject()->GetComponent<Image>();
        // The names are C strings, so one is wrapped in std::string to compare the text rather
        // than the pointers. Any other name falls through to the vibration switch, so a third row
        // would need a branch of its own.
        if (std::string(row.Name) == "SoundButton") {
            auto* sound = button->GetGameObject()->AddComponent<SoundButton>();
            // The switch gets the icon's image and both sprites. The button itself is built with
            // the "on" picture, whatever the saved setting is.
            sound->img = icon;
            sound->onSprite = IconSprite(row.On);
            sound->offSprite = IconSprite(row.Off);
        } else {
            auto* vib = button->GetGameObject()->AddComponent<VibratorButton>();
            vib->img = icon;
            vib->onSprite = IconSprite(row.On);
            vib->offSprite = IconSprite(row.Off);
        }
        TextNode(panel, "Caption", kCentre, {row.X, -68}, {150, 44}, row.Caption, 28, ui.Ink);
    }
}

// A panel of switches that grows from under its button; its root carries the animator.
GameObject* SettingsPanel(GameObject& parent, Vector2 anchor, Vector2 pos, const char* name) {
    GameObject* root = Placed(parent, name, anchor, pos, {340, 250});
    // With the pivot in the top left corner, pos is that corner, and the panel extends to the
    // right and down from it.
    Rect(root)->SetPivot({0, 1});
    GameObject* panel = Stretched(*root, "Panel");
    // The pivot is the point that stays still while the clip scales the panel: on the top edge,
    // 0.1 of 340, or 34 units, from the left. The CanvasGroup on the same object is what the
    // clips' "Panel" alpha track fades, together with all that the panel holds.
    Rect(panel)->SetPivot({0.1f, 1});
    panel->AddComponent<CanvasGroup>();
    const UiPalette& ui = ScreenPalette();
    // The shadow first, then the face that catches touches on the panel, then the switches.
    AddImage(Placed(*panel, "Shadow", kCentre, {0, -8}, {340, 250}), RoundedRectSprite(340, 250, 36),
             Color(0, 0, 0, 0.22f));
    AddImage(Stretched(*panel, "Face"), RoundedRectSprite(340, 250, 36), ui.Panel, true);
    SettingSwitches(*panel);
    return root;
}

// Builds the coin counter and returns its root; the caller takes the CoinUI from it. The corner
// radius of 38 is half the height of 76, which makes the ends full half circles.
GameObject* CoinCounter(GameObject& parent, Vector2 anchor, Vector2 pos) {
    const UiPalette& ui = ScreenPalette();
    GameObject* root = Placed(parent, "CoinUI", anchor, pos, {230, 76});
    AddImage(root, RoundedRectSprite(230, 76, 38), Color(ui.Ink.r, ui.Ink.g, ui.Ink.b, 0.35f));
    GameObject* icon = Placed(*root, "Icon", {0, 0.5f}, {38, 0}, {70, 70});
    AddImage(icon, CoinSprite(), Color::White());
    // The number sits in a holder of its own, so the bounce scales the holder and the label inside
    // simply follows.
    GameObject* num = Placed(*root, "Num", {0, 0.5f}, {148, 0}, {160, 76});
    Label* label = AddLabel(Stretched(*num, "CoinNum"), "0", 40, ui.LightText);
    auto* coin = root->AddComponent<CoinUI>();
    coin->CoinNum = label;
    // A bounce of the coin and of the number, played by the reward screens.
    ClipPtr bounce = AnimationClip::Create("Bounce", 0.3f);
    // The empty path lets one clip serve two objects: each Animation applies it to the object it
    // sits on.
    ScaleTrack(bounce, "", {{0, 1}, {0.12f, 1.25f}, {0.3f, 1}});
    auto* iconAnim = icon->AddComponent<Animation>();
    // Without this the coin would bounce as soon as the counter appeared. The number's Animation
    // is set the same way.
    iconAnim->PlayAutomatically = false;
    iconAnim->SetClip(bounce);
    auto* numAnim = num->AddComponent<Animation>();
    numAnim->PlayAutomatically = false;
    numAnim->SetClip(bounce);
    coin->Icon = iconAnim;
    coin->Num = numAnim;
    return root;
}

// Pop-up templates ---------------------------------------------------------------------------

void BuildSuccScreen(GameObject& root) {
    const UiPalette& ui = ScreenPalette();
    Rect(&root)->Stretch();
    Veil(root, ui.Dim);
    root.AddComponent<CanvasGroup>();
    GameObject* card = Card(root, {600, 640}, 20);
    CardInLandscape(card, {600, 640}); // under the reward cards that open over it
    auto* screen = root.AddComponent<SuccScreen>();
    screen->Emoji =
        AddImage(Placed(*card, "Emoji", kTop, {0, -150}, {230, 230}), HappyFaces().front(), Color::White());
    screen->SuccEmojiSprites = HappyFaces();
    screen->LevelText = TextNode(*card, "LevelText", kTop, {0, -320}, {560, 80}, "", 52, ui.Ink);
    // The score block: filled by RefreshScore, hidden since the game keeps no score on screen.
    GameObject* score = Placed(*card, "Score", kCentre, {0, -40}, {520, 110});
    screen->ScoreText = TextNode(*score, "ScoreText", kTop, {0, -28}, {520, 56}, "", 44, ui.Ink);
    screen->BestScoreText =
        TextNode(*score, "BestScoreText", kBottom, {0, 24}, {520, 44}, "", 30, ui.Ink, false);
    GameObject* record = Placed(*score, "NewRecord", kBottom, {0, 24}, {260, 44});
    AddLabel(record, "New record!", 30, ui.Warning);
    record->SetActive(false);
    screen->NewRecord = record;
    score->SetActive(false);
    ButtonStyle next{
        .Fill = ui.Primary, .Glyph = Icon::Play, .HasIcon = true, .Caption = "Next", .FontSize = 48};
    Button* button = MakeButton(*card, "NextButton", kBottom, {0, 150}, {400, 124}, next);
    Bind(button, screen, &SuccScreen::ClickNextLevel);
    TextNode(*card, "Hint", kBottom, {0, 46}, {520, 40}, "Tap anywhere to go on", 28,
             Color(ui.Ink.r, ui.Ink.g, ui.Ink.b, 0.6f), false);
    AddAnimator(root, PopupController(false));
}

void BuildFailScreen(GameObject& root) {
    const UiPalette& ui = ScreenPalette();
    Rect(&root)->Stretch();
    Veil(root, ui.Dim);
    root.AddComponent<CanvasGroup>();
    // In landscape the face and the title on the left, the ways on at the right.
    GameObject* card = Card(root, {600, 860}, 10);
    CardInLandscape(card, kWideCard);
    auto* screen = root.AddComponent<FailScreen>();
    screen->Emoji =
        AddImage(Placed(*card, "Emoji", kTop, {0, -150}, {230, 230}), SadFaces().front(), Color::White());
    InLandscape(screen->Emoji->GetGameObject(), kCentre, {kWideLeft, 50}, {230, 230});
    screen->FailEmojiSprites = SadFaces();
    InLandscape(TextNode(*card, "Title", kTop, {0, -318}, {560, 70}, "Stuck!", 56, ui.Ink)->GetGameObject(),
                kCentre, {kWideLeft, -140}, {480, 70});
    ButtonStyle revive{
        .Fill = ui.Video, .Glyph = Icon::Video, .HasIcon = true, .Caption = "Revive", .FontSize = 44};
    Button* reviveButton = MakeButton(*card, "ReviveButton", kCentre, {0, -10}, {420, 120}, revive);
    InLandscape(reviveButton->GetGameObject(), kCentre, {kWideRight, 150}, {420, 120});
    Bind(reviveButton, screen, &FailScreen::ClickVideoRevive);
    GameObject* notice = Placed(*card, "NetworkFail", kCentre, {0, 76}, {540, 44});
    InLandscape(notice, kCentre, {kWideRight, 240}, {520, 44});
    AddLabel(notice, "No video right now. Try again later.", 28, ui.Warning);
    notice->SetActive(false);
    screen->NetworkFail = notice;
    ButtonStyle restart{
        .Fill = ui.Primary, .Glyph = Icon::Reset, .HasIcon = true, .Caption = "Restart", .FontSize = 44};
    Button* restartButton = MakeButton(*card, "RestartButton", kBottom, {0, 190}, {420, 120}, restart);
    InLandscape(restartButton->GetGameObject(), kCentre, {kWideRight, -10}, {420, 120});
    Bind(restartButton, screen, &FailScreen::ClickRestart);
    ButtonStyle decline{.Fill = Color::Clear(),
                        .Caption = "No thanks",
                        .FontSize = 32,
                        .Ink = Color(ui.Ink.r, ui.Ink.g, ui.Ink.b, 0.7f)};
    Button* noThanks = MakeButton(*card, "BtnNoThanks", kBottom, {0, 72}, {300, 96}, decline);
    InLandscape(noThanks->GetGameObject(), kCentre, {kWideRight, -160}, {300, 96});
    Bind(noThanks, screen, &FailScreen::ClickNoThanks);
    screen->BtnNoThanks = noThanks->GetGameObject();
    screen->Anim = AddAnimator(root, PopupController(true));
}

void BuildPausedScreen(GameObject& root) {
    const UiPalette& ui = ScreenPalette();
    Rect(&root)->Stretch();
    // Wherever the pop-up layer lies, the pause is drawn and tapped above every screen (the shop
    // and its roulette's touch mask) and above the ads' canvas, so it can always be closed.
    auto* top = root.AddComponent<Canvas>();
    top->OverrideSorting = true;
    top->SortOrder = kPauseSortOrder;
    Veil(root, ui.Dim);
    root.AddComponent<PausedScreen>();
    TextNode(root, "Title", kCentre, {0, 170}, {600, 100}, "Paused", 72, ui.LightText);
    GameObject* play = Placed(root, "Resume", kCentre, {0, -10}, {180, 180});
    AddImage(play, CircleSprite(180), ui.Primary);
    AddImage(Placed(*play, "Icon", kCentre, {6, 0}, {110, 110}), IconSprite(Icon::Play), Color::White());
    TextNode(root, "Hint", kCentre, {0, -170}, {600, 50}, "Tap to go on", 34, ui.LightText, false);
}

// The tutorial overlay's content: two steps, each a pointing finger over the screen's middle.
void BuildGuideContent(GameObject& root) {
    // The steps are plain scene objects, without a RectTransform, which is why this content is
    // registered apart from the UI templates. The names Step1, Step2 and "finger" are the handles
    // by which other code can find them.
    for (const char* step : {"Step1", "Step2"}) {
        GameObject* s = root.GetScene()->CreateObject(step, root.GetTransform());
        root.GetScene()->CreateObject("finger", s->GetTransform());
    }
}

void BuildGuideScreen(GameObject& root, TemplateRef content) {
    Rect(&root)->Stretch();
    // The clear image covers the whole stretched root, which gives the overlay a surface for
    // touches without hiding the board.
    auto* catcher = root.AddComponent<Image>();
    catcher->SetColor(Color::Clear());
    auto* screen = root.AddComponent<GuideScreen>();
    // The screen receives the template, not a built copy, so the steps don't exist yet when this
    // builder ends.
    screen->GuideTemplate = std::move(content);
}

} // namespace

void RegisterUiAnimationProperties() {
    // The cast gives null for an object with a plain Transform. The getters then read 0 and the
    // setters do nothing, so a clip aimed at such an object is harmless.
    auto rect = [](GameObject& go) { return dynamic_cast<RectTransform*>(go.GetTransform()); };
    AnimationProperties::Register(
        "RectTransform.AnchoredPosition.x",
        [rect](GameObject& go) { return rect(go) ? rect(go)->AnchoredPosition().x : 0.f; },
        [rect](GameObject& go, float v) {
            // Only one axis is written and the other is read back, so x and y tracks can run on
            // the same object without undoing each other.
            if (RectTransform* r = rect(go)) r->SetAnchoredPosition({v, r->AnchoredPosition().y});
        });
    AnimationProperties::Register(
        "RectTransform.AnchoredPosition.y",
        [rect](GameObject& go) { return rect(go) ? rect(go)->AnchoredPosition().y : 0.f; },
        [rect](GameObject& go, float v) {
            if (RectTransform* r = rect(go)) r->SetAnchoredPosition({r->AnchoredPosition().x, v});
        });
    AnimationProperties::Register(
        "CanvasGroup.Alpha",
        [](GameObject& go) {
            auto* g = go.GetComponent<CanvasGroup>();
            // An object without a group reads as 1, fully opaque; writing to it changes nothing.
            return g ? g->Alpha : 1.f;
        },
        [](GameObject& go, float v) {
            if (auto* g = go.GetComponent<CanvasGroup>()) g->Alpha = v;
        });
}

// The templates made with true are those whose builders treat the root as a RectTransform and
// stretch it. GuideContent leaves the flag out, since its builder needs just a plain transform.
ScreenTemplates MakeScreenTemplates() {
    RegisterUiAnimationProperties();
    ScreenTemplates t;
    t.SuccScreen = std::make_shared<Template>("SuccScreen", BuildSuccScreen, true);
    t.FailScreen = std::make_shared<Template>("FailScreen", BuildFailScreen, true);
    t.PausedScreen = std::make_shared<Template>("PausedScreen", BuildPausedScreen, true);
    TemplateRef content = std::make_shared<Template>("GuideContent", BuildGuideContent);
    // The lambda keeps its own reference to the content, so the content lives as long as the
    // GuideScreen template does.
    t.GuideScreen = std::make_shared<Template>(
        "GuideScreen", [content](GameObject& root) { BuildGuideScreen(root, content); }, true);
    return t;
}

std::vector<TemplateRef> ScreenTemplates::PopUps() const {
    return {SuccScreen, FailScreen, PausedScreen};
}

void WarmScreenTemplate(Scene& scene, const TemplateRef& popUp) {
    GameObject* holder = scene.CreateObject<RectTransform>("Warm");
    holder->SetActive(false); // nothing built under it wakes up
    engine::Instantiate(popUp, holder->GetTransform());
    DrawPicturesUnder(*holder);
    scene.DestroyImmediate(holder);
}

HudHandles BuildHud(Transform* canvas) {
    const UiPalette& ui = ScreenPalette();
    HudHandles h;
    GameObject* root = Node(canvas, "GameScreen");
    Rect(root)->Stretch();
    root->AddComponent<CanvasGroup>();
    auto* hud = root->AddComponent<GameScreen>();
    h.Hud = hud;

    // The top band: pause and settings on the left, coins on the right, level and progress below.
    // The bands keep clear of notches and system bars; the hand stays on the whole screen, whose
    // points it maps the board onto.
    GameObject* safe = Stretched(*root, "Safe");
    hud->BandArea = safe->AddComponent<SafeArea>();
    GameObject* top = Node(*safe, "Top");
    Rect(top)->SetAnchors({0, 1}, {1, 1});
    Rect(top)->SetPivot({0.5f, 1});
    Rect(top)->SetSizeDelta({0, 340});
    hud->TopBand = Rect(top);
    // On a landscape screen the bands stand as columns beside the board, which gets the height.
    InLandscape(top, Column(0, kHudColumn));
    ButtonStyle round{.Fill = ui.Secondary, .HasIcon = true};
    round.Glyph = Icon::Pause;
    Button* pause = MakeButton(*top, "PauseButton", kTopLeft, {86, -92}, {104, 104}, round);
    InLandscape(pause->GetGameObject(), kTopLeft, {70, -70}, {104, 104});
    round.Glyph = Icon::Settings;
    Button* settings = MakeButton(*top, "SettingButton", kTopLeft, {206, -92}, {104, 104}, round);
    InLandscape(settings->GetGameObject(), kTopLeft, {190, -70}, {104, 104});
    GameObject* coins = CoinCounter(*top, kTopRight, {-150, -92});
    InLandscape(coins, kTop, {0, -180}, {230, 76});
    h.Coins = coins->GetComponent<CoinUI>();

    hud->LevelText = TextNode(*top, "LevelText", kTop, {0, -206}, {600, 72}, "LEVEL 1", 56, ui.Ink);
    InLandscape(hud->LevelText->GetGameObject(), kTop, {0, -280}, {kHudColumn - 10, 72});
    GameObject* progressObj = Placed(*top, "Progress", kTop, {0, -292}, {560, 72});
    InLandscape(progressObj, kTop, {0, -370}, {kHudColumn - 10, 72});
    auto* progress = progressObj->AddComponent<ProgressUI>();
    progress->ProgressBarRange = {0.04f, 1.f};
    // A shorter bar between the level circles in a column.
    const float barLandscape = kHudColumn - 2 * 72 - 24;
    GameObject* track = Placed(*progressObj, "Track", kCentre, {0, 0}, {420, 30});
    AddImage(track, RoundedRectSprite(420, 30, 15), ui.BarTrack);
    InLandscape(track, ShapeLayout::Placement::At(kCentre, {0, 0}, {barLandscape, 30}),
                RoundedRectSprite(int(barLandscape), 30, 15));
    GameObject* fill = Placed(*progressObj, "ProgressBar", kCentre, {0, 0}, {420, 30});
    Image* bar = AddImage(fill, RoundedRectSprite(420, 30, 15), ui.BarFill);
    InLandscape(fill, ShapeLayout::Placement::At(kCentre, {0, 0}, {barLandscape, 30}),
                RoundedRectSprite(int(barLandscape), 30, 15));
    bar->Type = Image::ImageType::Filled;
    bar->Method = Image::FillMethod::Horizontal;
    progress->ProgressBar = bar;
    struct End {
        const char* Name;
        float X;
        Color Fill, Ink;
        Ref<Label>*Num1, *Num2;
    };
    // The level played is bright, the next one dark: they differ in brightness, not only in hue.
    for (const End& end :
         {End{"CurrLevel", -250, ui.BarFill, ui.Ink, &progress->CurrLevelNum1, &progress->CurrLevelNum2},
          End{"NextLevel", 250, ui.Secondary, ui.LightText, &progress->NextLevelNum1,
              &progress->NextLevelNum2}}) {
        GameObject* disc = Placed(*progressObj, end.Name, kCentre, {end.X, 0}, {72, 72});
        AddImage(disc, CircleSprite(72), end.Fill);
        InLandscape(disc, kCentre, {(end.X < 0 ? -1.f : 1.f) * (barLandscape / 2 + 36 + 4), 0}, {72, 72});
        *end.Num2 = TextNode(*disc, "Num2", kCentre, {2, -2}, {72, 72}, "", 32, Color(0, 0, 0, 0.18f));
        *end.Num1 = TextNode(*disc, "Num1", kCentre, {0, 0}, {72, 72}, "", 32, end.Ink);
    }
    progress->CleardText = TextNode(*progressObj, "CleardText", kBottom, {0, -30}, {560, 44}, "", 30, ui.Ink);
    progress->CompletedText =
        TextNode(*progressObj, "CompletedText", kBottom, {0, -30}, {560, 44}, "", 30, ui.Ink);
    for (Label* note : {progress->CleardText.Get(), progress->CompletedText.Get()})
        InLandscape(note->GetGameObject(), kBottom, {0, -30}, {kHudColumn - 10, 44});
    progress->CleardText->GetGameObject()->SetActive(false);
    progress->CompletedText->GetGameObject()->SetActive(false);
    hud->Progress = progress;

    // The bottom band: reset on the left, the skip offer in the middle, skins on the right, the
    // undo and the hint above them; tall enough to hold them all.
    GameObject* bottom = Node(*safe, "Bottom");
    Rect(bottom)->SetAnchors({0, 0}, {1, 0});
    Rect(bottom)->SetPivot({0.5f, 0});
    Rect(bottom)->SetSizeDelta({0, 322});
    hud->BottomBand = Rect(bottom);
    InLandscape(bottom, Column(1, kHudColumn));
    round.Glyph = Icon::Reset;
    Button* reset = MakeButton(*bottom, "ResetButton", kBottom, {-240, 130}, {128, 128}, round);
    InLandscape(reset->GetGameObject(), kBottom, {-90, 110}, {128, 128});
    round.Glyph = Icon::Skin;
    Button* skin = MakeButton(*bottom, "SkinButton", kBottom, {240, 130}, {128, 128}, round);
    InLandscape(skin->GetGameObject(), kBottom, {90, 110}, {128, 128});
    // The undo, above the reset: the two ways back sit together.
    round.Glyph = Icon::Undo;
    Button* undo = MakeButton(*bottom, "UndoButton", kBottom, {-240, 262}, {112, 112}, round);
    InLandscape(undo->GetGameObject(), kBottom, {-90, 250}, {112, 112});
    ButtonStyle skipStyle{
        .Fill = ui.Video, .Glyph = Icon::Video, .HasIcon = true, .Caption = "Skip", .FontSize = 40};
    Button* skip = MakeButton(*bottom, "SkipButton", kBottom, {0, 130}, {240, 112}, skipStyle);
    InLandscape(skip->GetGameObject(), kBottom, {0, 520}, {240, 112});
    skip->GetGameObject()->SetActive(false);
    hud->SkipButton = skip->GetGameObject();
    // The hint, above the skip offer; the note that no win is left, above the reset button.
    ButtonStyle hintStyle{
        .Fill = ui.Secondary, .Glyph = Icon::Finger, .HasIcon = true, .Caption = "Hint", .FontSize = 40};
    Button* hint = MakeButton(*bottom, "HintButton", kBottom, {0, 260}, {240, 112}, hintStyle);
    InLandscape(hint->GetGameObject(), kBottom, {0, 390}, {240, 112});
    hint->GetGameObject()->SetActive(false);
    hud->HintButton = hint->GetGameObject();
    // The note lies over the board for a moment, on a backing of its own so it reads there: just
    // above the bottom band, or at the board's foot between the columns.
    GameObject* noWay = Placed(*safe, "NoWayNote", kBottom, {0, 384}, {660, 76});
    AddImage(noWay, RoundedRectSprite(660, 76, 38), Color(ui.Panel.r, ui.Panel.g, ui.Panel.b, 0.94f));
    InLandscape(noWay, ShapeLayout::Placement::At(kBottom, {0, 50}, {600, 76}),
                RoundedRectSprite(600, 76, 38));
    Label* noWayText =
        TextNode(*noWay, "Text", kCentre, {0, 2}, {640, 60}, GameScreen::kNoWayText, 38, ui.Ink);
    InLandscape(noWayText->GetGameObject(), kCentre, {0, 2}, {580, 60});
    noWay->SetActive(false);
    hud->NoWayNote = noWay;
    Bind(hint, hud, &GameScreen::OnClickHint);
    hud->ResetButton = reset;
    Bind(reset, hud, &GameScreen::OnClickReset);
    hud->UndoButton = undo;
    Bind(undo, hud, &GameScreen::OnClickUndo);
    Bind(skip, hud, &GameScreen::OnClickSkip);
    Bind(skin, hud, &GameScreen::OnClickSkin);

    // The tutorial hand points over the board; it catches no touch.
    GameObject* guideObj = Placed(*root, "Guide", kCentre, {0, 0}, {110, 110});
    Rect(guideObj)->SetPivot({0.45f, 0.95f});
    AddImage(guideObj, IconSprite(Icon::Finger), Color::White());
    hud->Guide = guideObj->AddComponent<Guide>();

    // Settings in play: the panel drops from under the settings button (above everything else
    // of the HUD, so it is built last).
    GameObject* menuObj = SettingsPanel(*top, kTopLeft, {40, -160}, "SettingMenu");
    InLandscape(menuObj, {.AnchorMin = kTopLeft,
                          .AnchorMax = kTopLeft,
                          .Pivot = {0, 1},
                          .Position = {10, -130},
                          .Size = {340, 250}});
    auto* menu = menuObj->AddComponent<SettingMenu>();
    menu->Anim = AddAnimator(*menuObj, SettingController(false), true);
    Bind(settings, menu, &SettingMenu::ClickSetting);
    pause->OnClick.AddListener([] {
        if (UIManager* manager = UIManager::Instance()) manager->ShowPausedScreen();
    });

    hud->Anim = AddAnimator(*root, HudController());
    return h;
}

// A clear image over the full screen lies behind everything else and gives "Tap to play" a
// surface. The settings button and its panel are made later, so they lie above it and take their
// own touches.
MainScreen* BuildMainScreen(Transform* canvas) {
    const UiPalette& ui = ScreenPalette();
    GameObject* root = Node(canvas, "MainScreen");
    Rect(root)->Stretch();
    auto* catcher = root->AddComponent<Image>();
    catcher->SetColor(Color::Clear());
    auto* screen = root->AddComponent<MainScreen>();
    TextNode(*root, "Title", kTop, {0, -260}, {680, 120}, "Blockpark", 96, ui.Ink);
    TextNode(*root, "Hint", kBottom, {0, 300}, {680, 60}, "Tap to play", 44, ui.Ink, false);
    GameObject* safe = Stretched(*root, "Safe");
    safe->AddComponent<SafeArea>();
    ButtonStyle round{.Fill = ui.Secondary, .Glyph = Icon::Settings, .HasIcon = true};
    Button* settings = MakeButton(*safe, "SettingButton", kTopLeft, {86, -92}, {104, 104}, round);
    GameObject* panel = SettingsPanel(*safe, kTopLeft, {40, -160}, "Setting");
    // True makes the clips report to the AnimationEvent added on the next line. The event looks it
    // up only when a clip ends, so adding it after the animator is fine.
    screen->SettingAnimator = AddAnimator(*panel, SettingController(true), true);
    screen->SettingAnimEvent = panel->AddComponent<AnimationEvent>();
    Bind(settings, screen, &MainScreen::ClickSetting);
    return screen;
}

} // namespace bp::app
