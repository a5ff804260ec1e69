#pragma once
// The board: turns a level layout into the objects of a level, keeps them in lists, answers the
// cell queries of the push rules and decides when the level is won or lost.

#include "engine/core/InterfaceRef.h"
#include "engine/core/Template.h"
#include "game/board/BoardListener.h"
#include "game/board/LevelData.h"
#include "game/board/ViewComponent.h"

#include <map>
#include <memory>
#include <vector>

namespace bp {

class ButtonPusherView;
class PushableView;
class ConsumerView;
class ConveyorBeltView;

class Stage : public engine::Component {
public:
    static constexpr Vector3Int North{0, 0, 1};
    static constexpr Vector3Int East{1, 0, 0};
    static constexpr Vector3Int South{0, 0, -1};
    static constexpr Vector3Int West{-1, 0, 0};

    Vector3Int GridSize{7, 2, 7};
    Vector3Int GrideStartPos{0, 0, 0};
    engine::TemplateRef ConsumerTemplate;
    engine::TemplateRef ButtonDispenserTemplate;
    engine::TemplateRef ButtonPusherTemplate;
    engine::TemplateRef PushableTemplate;
    engine::TemplateRef FloorTemplate;
    engine::TemplateRef BeltTemplate;
    engine::TemplateRef BlockHightLightTemplate;

    std::map<engine::Vector2Int, ViewComponent*> Floors;
    std::vector<ButtonPusherView*> Buttons;
    std::vector<PushableView*> Pushables;
    std::vector<ConsumerView*> Consumers;
    std::vector<ConveyorBeltView*> Belts;

    bool IsPushingItem() const { return m_isPushingItem; }
    void SetIsPushingItem(bool value) { m_isPushingItem = value; }

    // Rebuilds the board from a layout. A null layout (its asset is missing or unreadable) leaves an empty
    // board, after an error line that names the missing path.
    void LoadStage(std::shared_ptr<const LevelData> levelData, const std::string& sourcePath = {});
    float GetCenterX() const;
    bool HasObstacle(const Vector3Int& pos) const;
    PushableView* GetPushableView(const Vector3Int& pos) const;
    ConsumerView* GetConsumerView(const engine::Vector2Int& key) const;
    ConveyorBeltView* GetBeltView(const engine::Vector2Int& key) const;
    bool CanBlockBePushed(const PushableView* block) const;
    bool IsBlockFilled(const PushableView* block) const;
    void CheckSuccess();
    void CheckFail();
    void DoFail();

    const LevelData* CurrentLevelData() const { return m_levelData.get(); }
    // The layout in play, for building the same level afresh.
    std::shared_ptr<const LevelData> SharedLevelData() const { return m_levelData; }

    // The one who plays this board hears what happens on it; setting a listener makes this the
    // board in play, and taking it off (null) ends that.
    void SetListener(engine::InterfaceRef<BoardListener> listener);
    // The listener while it lives, or null.
    BoardListener* Listener() const { return m_listener.Get(); }

    // The live board that a piece (a component on one of the board's objects) belongs to: the
    // board in play, while its listener lives. Null for a piece of another board, and once the
    // piece's board has been torn down by a new layout: its objects live until the end of the
    // frame and may finish their moves, but they never act on the board that replaced them.
    static Stage* Of(const engine::Component* piece);

private:
    std::shared_ptr<const LevelData> m_levelData;
    // The layout before the current one: the old level's objects point into it until the end of
    // the frame in which they are destroyed.
    std::shared_ptr<const LevelData> m_previousLevelData;
    bool m_isPushingItem = false;
    engine::InterfaceRef<BoardListener> m_listener;
    static inline engine::Ref<Stage> s_inPlay;
};

} // namespace bp
