#include "game/ui/CarSkinItemUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/progress/Game.h"

namespace bp {

void CarSkinItemUI::Start() {
    if (Anim) Anim->GetGameObject()->SetActive(false);
}

void CarSkinItemUI::Setup(CarSkinInfo* data) {
    Data = data;
    RefreshIcon();
    SetSelect(data && data->SkinId == Game::SkinManager().CurrentSkinId.Value());
    SetRandoming(false);
}

void CarSkinItemUI::RefreshIcon() {
    if (!Icon || !Data) return;
    Icon->SetSprite(Data->IsUnlock ? Data->GetIconprite() : UnlockSprite);
    Icon->SetColor(Data->IsUnlock ? engine::Color::White() : LockTint);
}

void CarSkinItemUI::SetSelect(bool sel) {
    if (BgSelect) BgSelect->SetActive(sel);
}

void CarSkinItemUI::SetRandoming(bool b) {
    if (BgRandoming) BgRandoming->SetActive(b);
}

bool CarSkinItemUI::IsSelected() const {
    return BgSelect && BgSelect->ActiveSelf();
}

bool CarSkinItemUI::IsRandoming() const {
    return BgRandoming && BgRandoming->ActiveSelf();
}

void CarSkinItemUI::PlayunlockAnim() {
    if (!Anim) return;
    Anim->GetGameObject()->SetActive(true);
    Anim->Play("Play", 0, 0.f);
}

void CarSkinItemUI::OnClick() {
    if (onClick) onClick(this);
}

} // namespace bp
