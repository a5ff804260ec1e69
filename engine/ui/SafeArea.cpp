#include "engine/ui/SafeArea.h"

#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Fit() {
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (!rect) return;
    const Canvas* canvas = Canvas::RootOf(rect);
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
    const DeviceInfo::Insets& in = Device::Info().SafeInsets;
    const Vector2 min{in.Left / scale, in.Bottom / scale + ExtraBottom},
        max{-in.Right / scale, -in.Top / scale};
    if (rect->AnchorMin() != Vector2{0, 0} || rect->AnchorMax() != Vector2{1, 1})
        rect->SetAnchors({0, 0}, {1, 1});
    if (rect->OffsetMin() != min) rect->SetOffsetMin(min);
    if (rect->OffsetMax() != max) rect->SetOffsetMax(max);
}

} // namespace engine
