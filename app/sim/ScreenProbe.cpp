#include "app/sim/ScreenProbe.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CameraFit.h"
#include "game/flow/GamePlay.h"
#include "game/flow/TouchPad.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SettingMenu.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <functional>

namespace bp::app {

using engine::Transform;

namespace {

// Every transform of the enabled root canvases that is active in the hierarchy, back to front.
void Walk(const std::function<void(Transform*)>& visit) {
    // A nested canvas that sorts itself is walked in its own place of the draw order.
    auto sortsItself = [](const Transform* t) {
        auto* c = t->GetGameObject()->GetComponent<engine::Canvas>();
        return c && c->Enabled() && c->SortsItself();
    };
    std::function<void(Transform*)> down = [&](Transform* t) {
        if (!t->GetGameObject()->ActiveInHierarchy()) return;
        visit(t);
        for (int i = 0; i < t->ChildCount(); ++i)
            if (!sortsItself(t->GetChild(i))) down(t->GetChild(i));
    };
    for (engine::Canvas* canvas : engine::Canvas::DrawOrder())
        down(canvas->GetTransform());
}

// Needs at least one pixel each way and an effective alpha above 0.01, so a collapsed or faded-out
// element does not count. Whether a point lies on the screen is left to Reachable.
bool IsShown(const Transform* t) {
    if (!t->GetGameObject()->ActiveInHierarchy()) return false;
    engine::Canvas* canvas = engine::Canvas::RootOf(t);
    if (!canvas) return false;
    engine::Rect r = canvas->ScreenRectOf(t);
    return r.width >= 1 && r.height >= 1 && engine::CanvasGroup::EffectiveAlpha(t) > 0.01f;
}

// Matches whole path parts: "ResetButton" and "Bottom/ResetButton" fit
// "Canvas/Bottom/ResetButton", but "Button" does not, as the character before it is no slash. The
// size test comes first so that the unsigned subtraction cannot wrap.
bool EndsWithPath(const std::string& path, std::string_view name) {
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
        return false;
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

// A Button decides alone: one that is not interactable is not clickable, whatever other handlers
// sit beside it.
bool IsClickable(const engine::GameObject& obj) {
    if (auto* button = obj.GetComponent<engine::Button>()) return button->IsInteractable();
    if (obj.GetComponent<bp::TouchPad>()) return false; // the board, reached through `tap X Z`
    for (const auto& c : obj.Components())
        if (c->Enabled() && (dynamic_cast<engine::IPointerClickHandler*>(c.get()) ||
                             dynamic_cast<engine::IPointerDownHandler*>(c.get())))
            return true;
    return false;
}

// Whether a press at some point of the element (its centre, or near its corners) lands in it.
bool Reachable(const Transform* t) {
    // Not checked for null: callers test IsShown first, which refuses an element without a root
    // canvas.
    engine::Canvas* canvas = engine::Canvas::RootOf(t);
    engine::Rect r = canvas->ScreenRectOf(t);
    // The fractions are of the element's size: one of 200 by 100 pixels is probed at its centre
    // (100, 50) and at corners such as (16, 8). One whose centre is covered can still be reached
    // at a corner.
    for (engine::Vector2 f :
         {engine::Vector2{0.5f, 0.5f}, {0.08f, 0.08f}, {0.92f, 0.08f}, {0.08f, 0.92f}, {0.92f, 0.92f}}) {
        engine::Vector2 p{r.x + r.width * f.x, r.y + r.height * f.y};
        const engine::DeviceInfo& screen = engine::Device::Info();
        if (p.x < 0 || p.y < 0 || p.x >= float(screen.ScreenWidth) || p.y >= float(screen.ScreenHeight))
            continue;
        engine::Graphic* hit = engine::EventSystem::Raycast(p);
        // The hit is often a child, such as a button's label, so the search climbs from it. The
        // element is compared before the Button test; otherwise a Button could never match itself.
        for (const Transform* up = hit ? hit->GetTransform() : nullptr; up; up = up->Parent()) {
            if (up == t) return true;
            if (up->GetGameObject()->GetComponent<engine::Button>()) break; // a button inside takes it
        }
    }
    return false;
}

} // namespace

std::string UiPath(const Transform* t) {
    std::vector<const std::string*> names;
    for (; t; t = t->Parent())
        names.push_back(&t->GetGameObject()->Name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path += '/';
        path += **name;
    }
    return path;
}

Transform* FindShown(std::string_view name) {
    Transform* found = nullptr;
    Walk([&](Transform* t) {
        // Overwrites earlier matches on purpose; stopping at the first would return the bottommost
        // element.
        if (IsShown(t) && EndsWithPath(UiPath(t), name)) found = t;
    });
    return found;
}

engine::Vector2 CentreOf(const Transform* t) {
    engine::Canvas* canvas = engine::Canvas::RootOf(t);
    if (!canvas) return {};
    engine::Rect r = canvas->ScreenRectOf(t);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::optional<engine::Rect> ShownRect(std::string_view name) {
    Transform* t = FindShown(name);
    engine::Canvas* canvas = t ? engine::Canvas::RootOf(t) : nullptr;
    if (!canvas) return std::nullopt;
    return canvas->ScreenRectOf(t);
}

std::optional<engine::Rect> BoardRect() {
    GamePlay* game = GamePlay::Instance();
    const engine::Camera* camera = game ? game->GameCamera.Get() : nullptr;
    // The box the camera is fitted to, so the two never disagree about where the board is.
    const CameraFit* fit = camera ? camera->GetGameObject()->GetComponent<CameraFit>() : nullptr;
    if (!fit) return std::nullopt;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (float x : {fit->FloorMin.x, fit->FloorMax.x})
        for (float y : {fit->BoardBottomY, fit->BoardTopY})
            for (float z : {fit->FloorMin.z, fit->FloorMax.z}) {
                engine::Vector3 p = camera->WorldToScreenPoint({x, y, z});
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
    return engine::Rect{minX, minY, maxX - minX, maxY - minY};
}

std::vector<std::string> ReachableNames() {
    std::vector<std::string> names;
    Walk([&](Transform* t) {
        if (IsShown(t) && IsClickable(*t->GetGameObject()) && Reachable(t))
            names.push_back(t->GetGameObject()->Name);
    });
    return names;
}

std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    Walk([&](Transform* t) {
        auto* label = t->GetGameObject()->GetComponent<engine::Label>();
        // The label's own colour can be transparent while its groups are opaque, so its alpha is
        // tested besides IsShown.
        if (label && label->Enabled() && IsShown(t) && label->DrawColor().a > 0.01f) {
            std::string text = label->PlainText();
            if (!text.empty()) texts.push_back(text);
        }
    });
    return texts;
}

std::vector<std::string> ShownScreens() {
    std::vector<std::string> names;
    UIManager* ui = UIManager::Instance();
    if (!ui) return names;
    auto active = [](const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); };
    if (active(ui->MainScreen.Get())) names.push_back("MainScreen");
    if (active(ui->GameScreen.Get())) {
        names.push_back("GameScreen");
        // Looked up under an active game screen only, so "SettingMenu" never appears without
        // "GameScreen".
        auto* menu = ui->GameScreen->GetGameObject()->GetComponentInChildren<SettingMenu>();
        if (menu && menu->IsOpen()) names.push_back("SettingMenu");
    }
    if (ui->Popup)
        for (int i = 0; i < ui->Popup->ChildCount(); ++i) {
            engine::GameObject* popup = ui->Popup->GetChild(i)->GetGameObject();
            // A pop-up marked for destruction can still hang under its parent, and must not be
            // reported as up.
            if (!popup->IsMarkedForDestroy() && popup->ActiveInHierarchy()) names.push_back(popup->Name);
        }
    Walk([&](Transform* t) {
        const std::string& name = t->GetGameObject()->Name;
        if (name == "ShopScreen" && t->GetGameObject()->ActiveInHierarchy()) names.push_back(name);
    });
    return names;
}

} // namespace bp::app
