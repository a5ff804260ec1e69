#include "app/scene/FirstScene.h"

#include "ads/AdScreen.h"
#include "ads/Ads.h"
#include "ads/BannerAd.h"
#include "analytics/Analysis.h"
#include "analytics/GAWrapper.h"
#include "app/art/BoardArt.h"
#include "app/templates/BoardTemplates.h"
#include "app/templates/CarTemplates.h"
#include "app/templates/RewardTemplates.h"
#include "app/templates/ScreenTemplates.h"
#include "app/templates/ShopTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/UiClickSound.h"
#include "framework/haptics/VibratorAndroid.h"
#include "framework/notifications/MobileNotifications.h"
#include "game/board/Stage.h"
#include "game/flow/CameraFit.h"
#include "game/flow/CameraShake.h"
#include "game/flow/GamePlay.h"
#include "game/flow/TouchPad.h"
#include "game/progress/Game.h"
#include "game/ui/CoinUI.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace bp::app {

using namespace engine;

namespace {

// The camera looks at the floor's centre from above and a little to the south.
constexpr float kCameraPitch = 62.f;     // degrees below the horizon
constexpr float kCameraDistance = 23.5f; // the nearest row fits the width with a margin
constexpr float kCameraFov = 38.f;       // vertical, on a 9:16 portrait screen
constexpr float kBoardCentreZ = 3.f;

GameObject* UiObject(Scene& scene, const char* name, Transform* parent) {
    return scene.CreateObject<RectTransform>(name, parent);
}

RectTransform* Rect(GameObject* obj) {
    return static_cast<RectTransform*>(obj->GetTransform());
}

} // namespace

SceneHandles BuildFirstScene(Scene& scene) {
    scene.BeginBatch();
    SceneHandles h;
    LayerMask::SetLayerName(kButtonLayer, "Button");
    BoardTemplates templates = MakeBoardTemplates();
    h.CarIcons = RegisterCarTemplates();

    // Camera.
    h.Camera = scene.CreateObject("GameCamera");
    auto* camera = h.Camera->AddComponent<Camera>();
    camera->FieldOfView = kCameraFov;
    camera->IsMain = true;
    camera->ClearColor = GroundClearColor();
    {
        float pitch = kCameraPitch * math::Deg2Rad;
        Vector3 target{3, 0.5f, kBoardCentreZ};
        Vector3 pos = target + Vector3{0, std::sin(pitch), -std::cos(pitch)} * kCameraDistance;
        h.Camera->GetTransform()->SetPosition(pos);
        h.Camera->GetTransform()->SetRotation(Quaternion::Euler(kCameraPitch, 0, 0));
        // The field of view follows the screen's shape; on the 9:16 reference it is kCameraFov,
        // which sets how much of the width the floor's nearest row takes.
        auto* fit = h.Camera->AddComponent<CameraFit>();
        const float referenceHalfWidth = std::tan(kCameraFov * 0.5f * math::Deg2Rad) * (9.f / 16.f);
        fit->WidthShare =
            CameraFit::FloorExtent(*camera, fit->FloorMin, fit->FloorMax).x / referenceHalfWidth;
    }
    // A short, soft shake when a level is lost; no flash, the fail screen follows at once.
    auto* shake = h.Camera->AddComponent<CameraShake>();
    shake->shakeAmount = 1.6f;
    shake->shakeDuration = 0.45f;
    shake->smooth = true;
    shake->smoothAmount = 18;

    // The ground under the board, lit where its shadows fall; the clear colour is the rest.
    GameObject* ground = scene.CreateObject("Ground");
    const GroundArea area = LitGroundArea();
    ground->GetTransform()->SetPosition({(area.MinX + area.MaxX) / 2, kGroundY, (area.MinZ + area.MaxZ) / 2});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->Mesh = GroundMesh();
    groundRenderer->SetSharedMaterials({GroundMaterial()});
    groundRenderer->CastShadows = false;

    // The board at the origin.
    h.Board = scene.CreateObject("Stage");
    auto* stage = h.Board->AddComponent<Stage>();
    stage->ButtonPusherTemplate = templates.ButtonPusher;
    stage->ButtonDispenserTemplate = templates.ButtonDispenser;
    stage->PushableTemplate = templates.Pushable;
    stage->ConsumerTemplate = templates.Consumer;
    stage->FloorTemplate = templates.Floor;
    stage->BeltTemplate = templates.Belt;
    stage->BlockHightLightTemplate = templates.HighLight;

    // Confetti over the board on success.
    GameObject* confetti = scene.CreateObject("ResultParticle");
    confetti->GetTransform()->SetPosition({3, 6, 3});
    auto* resultParticle = confetti->AddComponent<ParticleSystem>();
    resultParticle->Main.Loop = false;
    resultParticle->Main.PlayOnAwake = false;
    resultParticle->Main.StartLifetime = {1.2f, 2.0f};
    resultParticle->Main.StartSpeed = {4.f, 8.f};
    resultParticle->Main.StartSize = {0.12f, 0.22f};
    resultParticle->Main.StartColor = {Color::Hex(0xFF6F91), Color::Hex(0x6FC3FF)};
    resultParticle->Main.GravityModifier = 0.5f;
    resultParticle->Emission.RateOverTime = 0;
    resultParticle->Emission.Bursts = {ParticleSystem::Burst{0.f, 120, 1, 0.01f}};
    resultParticle->Shape.Type = ParticleSystem::ShapeType::Sphere;
    resultParticle->Shape.Radius = 1.f;
    resultParticle->Render.Material = ConfettiMaterial();

    // The UI canvas, back to front: the touch pad, the main screen, the HUD (with the tutorial
    // hand and the settings panel), the pop-up layer, and the skin panel over everything.
    ScreenTemplates screens = MakeScreenTemplates();
    h.Canvas = scene.CreateObject("Canvas");
    h.Canvas->AddComponent<Canvas>();
    GameObject* touchPadObj = UiObject(scene, "TouchPad", h.Canvas->GetTransform());
    Rect(touchPadObj)->Stretch();
    auto* pad = touchPadObj->AddComponent<Image>();
    pad->SetColor(Color::Clear());
    auto* touchPad = touchPadObj->AddComponent<TouchPad>();
    MainScreen* mainScreen = BuildMainScreen(h.Canvas->GetTransform());
    HudHandles hud = BuildHud(h.Canvas->GetTransform());
    // The board gets the screen the HUD's bands leave.
    h.Camera->GetComponent<CameraFit>()->HudReach = [bands = Ref<GameScreen>(hud.Hud)] {
        return bands ? bands->BandReach() : HudInsets{};
    };
    GameObject* popup = UiObject(scene, "Popup", h.Canvas->GetTransform());
    Rect(popup)->Stretch();
    // Above the pop-ups, so it is built after them.
    BuildShopPanel(h.Canvas->GetTransform(), hud.Hud);

    // Scene-wide services on one object.
    h.Services = scene.CreateObject("Game");
    auto* ui = h.Services->AddComponent<UIManager>();
    ui->CoinUi = hud.Coins;
    ui->Popup = Rect(popup);
    ui->MainScreen = mainScreen;
    ui->GameScreen = hud.Hud;
    ui->TouchPad = touchPad;
    ui->GuideScreenTemplate = screens.GuideScreen;
    ui->SuccScreenTemplate = screens.SuccScreen;
    ui->FailScreenTemplate = screens.FailScreen;
    ui->PausedScreenTemplate = screens.PausedScreen;
    RewardTemplates rewards = MakeRewardTemplates();
    ui->SkinRewardTemplate = rewards.SkinReward;
    ui->CoinRewardTemplate = rewards.CoinReward;
    ui->ParkingScreenTemplate = rewards.ParkingScreen;
    h.Services->AddComponent<AudioManager>();
    h.Services->AddComponent<UiClickSound>();
    h.Services->AddComponent<VibratorAndroid>();
    h.Services->AddComponent<MobileNotifications>()->OnOpenedFromNotification = [] {
        if (GAWrapper* ga = GAWrapper::Instance()) ga->DE_PushEnter();
    };
    h.Services->AddComponent<GAWrapper>();
    h.Services->AddComponent<Analysis>()->OnInited = [] { Game::IsAnalysisInited = true; };
    // The ad services on an object of their own: their timers are not the game's.
    GameObject* adServices = scene.CreateObject("Ads");
    auto* ads = adServices->AddComponent<Ads>();
    ads->CurrentLevel = [] {
        GamePlay* game = GamePlay::Instance();
        return game ? game->CurrentLevel() : 0;
    };
    adServices->AddComponent<BannerAd>();
    BuildGrantCelebration(scene);
    AdScreen::Build(scene);
    auto* beltSound = h.Services->AddComponent<AudioSource>();
    beltSound->Loop = true;
    beltSound->Volume = 0.25f;
    beltSound->PlayOnAwake = false;
    std::shared_ptr<AudioClip> beltClip = Resources::Load<AudioClip>("AudioClip/belt");
    // Without the game's sounds registered (tools, tests) the belt still runs on a silent loop.
    if (!beltClip) beltClip = AudioClip::Create("belt", 1, 22050, std::vector<float>(22050, 0.f));
    beltSound->SetClip(beltClip);
    auto* game = h.Services->AddComponent<GamePlay>();
    game->GameCamera = camera;
    game->Stage = stage;
    game->ResultParticle = resultParticle;
    game->Ground = groundRenderer;
    game->ButtonMask = LayerMask::Of(kButtonLayer);
    game->CameraOffsetX = 0;
    game->BeltAudioSource = beltSound;

    scene.EndBatch();
    h.Screens = screens;
    return h;
}

} // namespace bp::app
