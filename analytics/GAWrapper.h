#pragma once
// The analytics front: every event of the game goes through a named operation here. This first
// form records the events in memory (tests and the scenario runner read them) and answers the
// remote values with their defaults; the analytics service and remote configuration come later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace bp {

class GAWrapper : public engine::Component {
public:
    static GAWrapper* Instance() { return s_instance.Get(); }

    void DE_Enter();
    void OnProgressionStart(int level);
    void OnProgressionComplete(int level);
    void OnProgressionFailScore(int level);
    void PE_ResetClickCount(int level, int count);

    // Remote values with their defaults.
    int DoubleRewardStartLevel() const { return 1; }
    int ParkingPopStartLevel() const { return 1; }

    const std::vector<std::string>& Events() const { return m_events; }
    std::vector<std::string> TakeEvents();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Record(std::string event);
    static inline engine::Ref<GAWrapper> s_instance;
    std::vector<std::string> m_events;
};

} // namespace bp
