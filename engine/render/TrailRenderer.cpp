/*
 * Trims old trail points, then adds the current position if it is far enough from the last.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void TrailRenderer::Record(double now) {
    // Stops at the first unexpired point, so points must be stored in time order.
    auto expired =
        std::find_if(m_points.begin(), m_points.end(), [&](const Point& p) { return now - p.Time < Time; });
    m_points.erase(m_points.begin(), expired);
    if (!Emitting) return;
    Vector3 here = GetTransform()->Position();
    if (m_points.empty() || Vector3::Distance(m_points.back().Position, here) >= MinVertexDistance)
        m_points.push_back({here, now});
}

} // namespace engine
