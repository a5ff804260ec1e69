#pragma once
// The shop panel: the skin collection on two pages of nine cells, a buy button per page that
// unlocks a random locked skin of that page through a slowing roulette, at a price that rises
// with that page's purchases, and a small view of the car in use that swings away and back while
// the model is swapped. Coins never go below zero and a purchase cannot run twice at once; the
// car is won and kept with the coins that pay for it, before the roulette shows it, and
// celebrated when the roulette lands on it.

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/engine_fwd.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "framework/attributes/IntAttrValue.h"
#include "game/ui/UIScreen.h"

#include <array>
#include <vector>

namespace bp {

class CarSkinItemUI;

class ShopScreen : public UISingletonScreen<ShopScreen> {
public:
    // Scene values.
    engine::Ref<engine::Transform> Camera; // the car view's camera; only its world x moves
    engine::Ref<engine::Transform> CarRoot;
    float CamX1 = 0, CamX2 = 0, CamX3 = 0;
    float CamTime = 0.2f;
    engine::Ref<engine::GameObject> TouchMask;
    engine::Ref<engine::Transform> PageTemplate; // the first page
    engine::TemplateRef PageCopy;                // builds the second page like the first
    engine::Ref<engine::RectTransform> PageRoot;
    std::array<engine::Ref<engine::Transform>, 2> Pages;
    engine::Ref<engine::Button> BtnLastPage;
    engine::Ref<engine::Button> BtnNextPage;
    engine::Color PointOnColor = engine::Color::White();
    engine::Color PointOffColor{1, 1, 1, 0.4f};
    std::vector<engine::Ref<engine::Image>> PagePoints;
    std::vector<engine::Ref<engine::Button>> BtnBuys;
    std::vector<engine::Ref<engine::Label>> BtnBuyCostTexts;
    float PageMargin = 700;
    std::vector<int> Page1Costs, Page2Costs;
    IntAttrValue Page1BuyCount{"Page1BuyCount", 0};
    IntAttrValue Page2BuyCount{"Page2BuyCount", 0};
    int RandomTurnCount = 12;
    float RandomIntervalStart = 0.1f;
    float RandomIntervalEnd = 0.5f;
    engine::AnimationCurve RandomIntervalCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    void OnClickLastPage();
    void OnClickNextPage();
    void OnClick100Buy();
    void OnClick1000Buy();
    void OnClickClose() {}

    int CurrentPage() const { return m_currPage; }
    int CurrentBuyCost() const { return m_currBuyCost; }
    bool IsRouletteRunning() const { return m_rouletteRunning; }
    const std::vector<CarSkinItemUI*>& PageItems(int page) const { return page == 0 ? m_list1 : m_list2; }
    // The price of the next unlock on a page.
    int PriceOf(int page) const;

protected:
    void Start() override;

private:
    void InitPage(int pageNum, engine::Transform* page, std::vector<CarSkinItemUI*>& list, int startIdx);
    void SetPage(int page);
    void RefreshBuyBtn();
    void OnPageMoveEnd();
    void Buy(int page);
    std::vector<CarSkinItemUI*> RouletteSteps(const std::vector<CarSkinItemUI*>& locked,
                                              CarSkinItemUI* won) const;
    engine::Routine RandomSkinCo(std::vector<CarSkinItemUI*> list, std::vector<CarSkinItemUI*> locked,
                                 CarSkinItemUI* won);
    float Interval(int step) const;
    void Show(CarSkinItemUI* picked);
    void SetSelect(CarSkinItemUI* item);
    void OnClickItem(CarSkinItemUI* item);
    void SetCurrent(CarSkinItemUI* item);
    void PlaceCurrentCar();
    void SlidePage(int step);
    void SetMask(bool shown);
    std::vector<CarSkinItemUI*>& ShownList() { return m_currPage == 0 ? m_list1 : m_list2; }

    std::vector<CarSkinItemUI*> m_list1, m_list2;
    int m_currPage = 0;
    int m_currBuyCost = 100;
    int m_paid = 0; // the price of the purchase the roulette shows
    bool m_rouletteRunning = false;
    engine::SequencePtr m_changeCarSeq;
};

} // namespace bp
