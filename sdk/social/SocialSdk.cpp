#include "sdk/social/SocialSdk.h"

namespace sdk::social {

namespace {
struct State {
    bool initialized = false;
    bool fails = false;
    int activations = 0;
};
State& S() {
    static State s;
    return s;
}
// A placeholder of the network's form (a 15-digit number), plainly not a real app.
const std::string kAppId = "000000000000000";
} // namespace

bool IsInitialized() {
    return S().initialized;
}

void Init(const std::function<void()>& onInitComplete, const std::function<void(bool)>& /*onHideGame*/) {
    S().initialized = !S().fails;
    if (onInitComplete) onInitComplete();
}

void ActivateApp() {
    if (S().initialized) ++S().activations;
}

const std::string& AppId() {
    return kAppId;
}

void Reset() {
    S() = State{};
}

void SetInitFails(bool fails) {
    S().fails = fails;
}

int Activations() {
    return S().activations;
}

} // namespace sdk::social
