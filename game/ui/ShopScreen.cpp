#include "game/ui/ShopScreen.h"

#include "analytics/GAWrapper.h"
#include "engine/core/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/utils/EngineExtension.h"
#include "framework/utils/RandomTools.h"
#include "framework/utils/TransformExtension.h"
#include "game/progress/Game.h"
#include "game/ui/CarSkinItemUI.h"
#include "game/ui/GrantCelebration.h"

#include <algorithm>
#include <string>

namespace bp {

namespace {

void Play(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(clip, 1);
}

template <class T> void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (ref) ref->GetGameObject()->SetActive(shown);
}

} // namespace

void ShopScreen::Start() {
    Page1BuyCount.Init();
    Page2BuyCount.Init();
    SetMask(false);
    Pages[0] = PageTemplate;
    if (PageTemplate && PageCopy) {
        engine::GameObject* copy = engine::Instantiate(PageCopy, PageTemplate->Parent());
        if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->GetTransform())) {
            engine::Vector2 at = rect->AnchoredPosition();
            rect->SetAnchoredPosition({at.x + PageMargin, at.y});
        }
        Pages[1] = copy->GetTransform();
    }
    m_currPage = 0;
    InitPage(0, Pages[0].Get(), m_list1, 0);
    InitPage(1, Pages[1].Get(), m_list2, 9);
    SetPage(m_currPage);
    if (m_currPage == 1 && PageRoot) {
        engine::Vector2 at = PageRoot->AnchoredPosition();
        PageRoot->SetAnchoredPosition({at.x - PageMargin, at.y});
    }
    PlaceCurrentCar();
}

void ShopScreen::InitPage(int pageNum, engine::Transform* page, std::vector<CarSkinItemUI*>& list,
                          int startIdx) {
    const int current = Game::SkinManager().CurrentSkinId.Value();
    const auto& rows = Game::SkinManager().SkinList;
    list.clear();
    if (!page) return;
    for (int k = 1; k <= 9; ++k) {
        engine::Transform* cellT = page->Find("Item" + std::to_string(k));
        auto* cell = cellT ? cellT->GetGameObject()->GetComponent<CarSkinItemUI>() : nullptr;
        const size_t row = size_t(startIdx + k - 1);
        if (!cell || row >= rows.size()) continue;
        CarSkinInfo* info = rows[row].get();
        cell->Setup(info);
        engine::Ref<ShopScreen> self = this;
        cell->onClick = [self](CarSkinItemUI* item) {
            if (self) self->OnClickItem(item);
        };
        list.push_back(cell);
        if (info->SkinId == current) m_currPage = pageNum;
    }
}

void ShopScreen::SetPage(int page) {
    SetShown(BtnLastPage, page > 0);
    SetShown(BtnNextPage, page <= 0);
    for (size_t i = 0; i < BtnBuys.size(); ++i)
        SetShown(BtnBuys[i], int(i) == page);
    for (size_t i = 0; i < PagePoints.size(); ++i)
        if (PagePoints[i]) PagePoints[i]->SetColor(int(i) == page ? PointOnColor : PointOffColor);
    const int current = Game::SkinManager().CurrentSkinId.Value();
    for (CarSkinItemUI* cell : ShownList())
        cell->SetSelect(cell->Data && cell->Data->SkinId == current);
    RefreshBuyBtn();
}

int ShopScreen::PriceOf(int page) const {
    const std::vector<int>& costs = page == 0 ? Page1Costs : Page2Costs;
    if (costs.empty()) return 0;
    const int count = (page == 0 ? Page1BuyCount : Page2BuyCount).Value();
    return costs[size_t(std::min(std::clamp(count, 0, 8), int(costs.size()) - 1))];
}

void ShopScreen::RefreshBuyBtn() {
    const int p = m_currPage;
    if (p < 0 || p > 1) return;
    const std::vector<CarSkinItemUI*>& list = ShownList();
    engine::Button* buy = size_t(p) < BtnBuys.size() ? BtnBuys[size_t(p)].Get() : nullptr;
    const bool complete = std::all_of(list.begin(), list.end(),
                                      [](const CarSkinItemUI* c) { return c->Data && c->Data->IsUnlock; });
    if (complete) {
        if (buy) buy->GetGameObject()->SetActive(false);
        return;
    }
    const int price = PriceOf(p);
    if (buy) {
        buy->GetGameObject()->SetActive(true);
        buy->SetInteractable(Game::User().Coins.Value() >= price);
        EngineExtension::SetInteractableColor(buy);
    }
    if (size_t(p) < BtnBuyCostTexts.size() && BtnBuyCostTexts[size_t(p)])
        BtnBuyCostTexts[size_t(p)]->SetText(std::to_string(price));
    m_currBuyCost = price;
}

void ShopScreen::OnClick100Buy() {
    Buy(0);
}

void ShopScreen::OnClick1000Buy() {
    Buy(1);
}

void ShopScreen::Buy(int page) {
    // The button is only interactable when the coins cover the price, but a second tap can
    // arrive before the mask: a purchase never runs twice at once, nor on another page than the
    // one shown, nor with coins that do not cover it.
    if (m_rouletteRunning || page != m_currPage) return;
    IntAttrValue& coins = Game::User().Coins;
    if (coins.Value() < m_currBuyCost || m_currBuyCost < 0) return;
    std::vector<CarSkinItemUI*>& list = page == 0 ? m_list1 : m_list2;
    std::vector<CarSkinItemUI*> locked;
    for (CarSkinItemUI* cell : list)
        if (cell->Data && !cell->Data->IsUnlock) locked.push_back(cell);
    if (locked.empty()) return;
    // The car is drawn now and kept with the coins that pay for it, in one write: a quit during
    // the roulette leaves both or neither. The roulette only shows the result.
    CarSkinItemUI* won = RandomTools::PickRandomOne(locked);
    {
        const engine::Settings::Group purchase;
        IntAttrValue& count = page == 0 ? Page1BuyCount : Page2BuyCount;
        count.Add(1);
        coins.SetValue(coins.Value() - m_currBuyCost);
        Game::SkinManager().UnlockSkin(won->Data->SkinId);
    }
    m_paid = m_currBuyCost;
    SetMask(true);
    m_rouletteRunning = true;
    StartRoutine(RandomSkinCo(list, std::move(locked), won));
}

float ShopScreen::Interval(int step) const {
    const float turns = float(std::max(1, RandomTurnCount));
    const float f = std::clamp(RandomIntervalCurve.Evaluate(float(step) / turns), 0.f, 1.f);
    return RandomIntervalStart + (RandomIntervalEnd - RandomIntervalStart) * f;
}

// The highlights end on the car already won, never the same car twice in a row: they are drawn
// from the last one back.
std::vector<CarSkinItemUI*> ShopScreen::RouletteSteps(const std::vector<CarSkinItemUI*>& locked,
                                                      CarSkinItemUI* won) const {
    std::vector<CarSkinItemUI*> steps(size_t(std::max(1, RandomTurnCount + 1)), won);
    for (size_t k = steps.size() - 1; k-- > 0;) {
        CarSkinItemUI* pick = RandomTools::PickRandomOne(locked);
        while (pick == steps[k + 1])
            pick = RandomTools::PickRandomOne(locked);
        steps[k] = pick;
    }
    return steps;
}

engine::Routine ShopScreen::RandomSkinCo(std::vector<CarSkinItemUI*> list, std::vector<CarSkinItemUI*> locked,
                                         CarSkinItemUI* won) {
    auto highlight = [&list](CarSkinItemUI* on) {
        for (CarSkinItemUI* cell : list)
            cell->SetRandoming(cell == on);
    };
    if (locked.size() >= 2) {
        const std::vector<CarSkinItemUI*> steps = RouletteSteps(locked, won);
        for (size_t c = 1; c <= steps.size(); ++c) {
            co_await engine::Seconds(Interval(int(c)));
            highlight(steps[c - 1]);
            Play("skin_unlock_select");
        }
        co_await engine::Seconds(RandomIntervalEnd);
        highlight(nullptr);
    } else {
        highlight(won);
        co_await engine::Seconds(0.2);
    }
    Show(won);
    co_await engine::NextFrame();
    m_rouletteRunning = false;
    RefreshBuyBtn();
    SetMask(false);
}

// The roulette has landed: only now is the car named and celebrated, as a car a video paid for is.
void ShopScreen::Show(CarSkinItemUI* picked) {
    picked->RefreshIcon();
    picked->PlayunlockAnim();
    SetSelect(picked);
    SetCurrent(picked);
    Play("car_reward_get");
    GrantCelebration::Celebrate(GrantCelebration::kNewCar, picked->Data->GetIconprite());
    if (GAWrapper* ga = GAWrapper::Instance()) ga->RE_ShopBuySkin(picked->Data->SkinId, m_paid);
}

void ShopScreen::OnClickItem(CarSkinItemUI* item) {
    if (!item || !item->Data || !item->Data->IsUnlock) return;
    if (item->Data->SkinId == Game::SkinManager().CurrentSkinId.Value()) return;
    SetCurrent(item);
    Play("car_select");
}

void ShopScreen::SetSelect(CarSkinItemUI* item) {
    Game::SkinManager().CurrentSkinId.SetValue(item->Data->SkinId);
    for (CarSkinItemUI* cell : ShownList())
        cell->SetSelect(cell == item);
}

void ShopScreen::SetCurrent(CarSkinItemUI* item) {
    Game::SkinManager().CurrentSkinId.SetValue(item->Data->SkinId);
    SetSelect(item);
    if (m_changeCarSeq) m_changeCarSeq->Kill();
    if (!Camera) {
        PlaceCurrentCar();
        return;
    }
    engine::Ref<ShopScreen> self = this;
    engine::Transform* cam = Camera.Get();
    m_changeCarSeq = engine::Tweens::CreateSequence()
                         ->Append(engine::Tweens::MoveX(cam, CamX1, CamTime))
                         ->AppendCallback([self] {
                             if (self) self->PlaceCurrentCar();
                         })
                         ->AppendCallback([self] {
                             if (self && self->Camera)
                                 TransformExtension::SetWorldX(self->Camera.Get(), self->CamX3);
                         })
                         ->Append(engine::Tweens::MoveX(cam, CamX2, CamTime))
                         ->OnComplete([self] {
                             if (self) self->m_changeCarSeq.reset();
                         });
}

void ShopScreen::PlaceCurrentCar() {
    if (!CarRoot) return;
    TransformExtension::DestroyChildren(CarRoot.Get());
    if (CarSkinInfo* info = Game::SkinManager().GetCurrSkinInfo())
        engine::Instantiate(info->GetPrefab(), CarRoot.Get());
}

void ShopScreen::OnClickNextPage() {
    SlidePage(+1);
}

void ShopScreen::OnClickLastPage() {
    SlidePage(-1);
}

void ShopScreen::SlidePage(int step) {
    if (m_rouletteRunning || !PageRoot) return;
    SetMask(true);
    const float x = PageRoot->AnchoredPosition().x - float(step) * PageMargin;
    engine::Ref<ShopScreen> self = this;
    engine::Tweens::AnchorPosX(PageRoot.Get(), x, 0.2f)->OnComplete([self] {
        if (self) self->OnPageMoveEnd();
    });
    m_currPage = std::clamp(m_currPage + step, 0, 1);
    Play("page_slide");
}

void ShopScreen::OnPageMoveEnd() {
    SetMask(false);
    SetPage(m_currPage);
}

void ShopScreen::SetMask(bool shown) {
    if (TouchMask) TouchMask->SetActive(shown);
}

} // namespace bp
