#pragma once
// The social network stand-in: initialisation with a completion handler and a hide-game handler,
// the app-activation report and the app id. Initialisation completes at once and succeeds unless
// told otherwise (tests).

#include <functional>
#include <string>

namespace sdk::social {

bool IsInitialized();
void Init(const std::function<void()>& onInitComplete,
          const std::function<void(bool isGameShown)>& onHideGame);
void ActivateApp();
const std::string& AppId();

// Stand-in controls.
void Reset();
void SetInitFails(bool fails);
int Activations();

} // namespace sdk::social
