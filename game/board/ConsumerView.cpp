#include "game/board/ConsumerView.h"

#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "framework/audio/AudioManager.h"
#include "framework/haptics/Vibrator.h"
#include "game/board/Stage.h"

namespace bp {

namespace {
void PlayFx(const std::vector<engine::Ref<engine::ParticleSystem>>& fx, size_t i) {
    if (i < fx.size() && fx[i]) fx[i]->Play();
}
} // namespace

void ConsumerView::SetData(const ConsumerData& data) {
    Data = &data;
    Pos = Grid(data.Position);
    Amount = data.Amount;
    GetTransform()->SetPosition(Pos.ToVector3());
    const char* path = Amount == 2 ? "BlockSkin/BlockSkin1Hole2" : "BlockSkin/BlockSkin1Hole1";
    Hole = engine::Instantiate(engine::Resources::Load<engine::Template>(path), GetTransform());
}

// Has to be called before CatchBlock. A hole of 2 gives its own position to the first block and a
// point 0.36 higher to the second; a hole of 1 gives the raised point.
engine::Vector3 ConsumerView::GetBoxPos() const {
    engine::Vector3 pos = Pos.ToVector3();
    if (Amount == 1 || blockCount != 0) return pos + engine::Vector3{0, 0.36f, 0};
    return pos;
}

void ConsumerView::OnConsumer() {
    if (Amount < 2 || fxPlayed != 0) {
        FullFillStage1FX();
        ShowHightLight();
        if (confetti) confetti->Play();
    } else {
        FullFillStage0FX();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("airseal", 1);
    Vibrator::ImpactLight();
    ++fxPlayed;
    if (Stage* stage = Stage::Of(this)) stage->CheckSuccess();
}

void ConsumerView::FullFillStage0FX() {
    PlayFx(FillAmountFx, 0);
}
void ConsumerView::FullFillStage1FX() {
    PlayFx(FillAmountFx, 1);
}

void ConsumerView::ShowHightLight() {
    Stage* board = Stage::Of(this);
    if (!board) return;
    engine::Transform* stage = board->GetTransform();
    engine::GameObject* sweep = engine::Instantiate(board->BlockHightLightTemplate, stage);
    if (!sweep) return;
    sweep->GetTransform()->SetAsFirstSibling();
    engine::Vector3 here = GetTransform()->Position();
    sweep->GetTransform()->SetPosition({here.x, 0.99f, here.z});
}

} // namespace bp
