#pragma once
// A second bootstrap for analytics back-ends: on its first frame it starts each back-end of its
// list (the social network's) and then reports that analytics are up.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/SceneSingleton.h"

#include <functional>
#include <memory>
#include <vector>

namespace bp {

class IAnalysis {
public:
    virtual ~IAnalysis() = default;
    virtual void Init() = 0;
};

// The social network back-end: starts its SDK and reports the app's activation. Nothing it does
// may stop the game: an exception is logged as a warning.
class FBWrapper : public IAnalysis {
public:
    void Init() override;
    void FB_InitCallback();
};

class Analysis : public SceneSingleton<Analysis> {
public:
    std::vector<std::unique_ptr<IAnalysis>> list;
    // Told once every back-end has started (the service locator's "analytics inited" flag).
    std::function<void()> OnInited;
    void Init();

protected:
    void Start() override;
};

} // namespace bp
