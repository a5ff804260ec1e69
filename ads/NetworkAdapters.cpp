#include "ads/Ads.h"

namespace bp {

std::vector<std::unique_ptr<AdBase>> Ads::MakeNetworkAdapters() {
    return {};
}

} // namespace bp
