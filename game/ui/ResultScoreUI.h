#pragma once
// A result screen's score block: the score, and the stored best score or a new-record badge.
// ReviveScreen marks the revive offer's part of a result screen; it has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/engine_fwd.h"

namespace bp {

class ResultScoreUI : public engine::Component {
public:
    engine::Ref<engine::Label> ScoreText;
    engine::Ref<engine::GameObject> NewRecord;
    engine::Ref<engine::Label> BestScoreText;

    void Refresh();
};

class ReviveScreen : public engine::Component {};

} // namespace bp
