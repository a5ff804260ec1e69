#pragma once
// A ribbon behind a moving object: while emitting, the object's world position is recorded each
// frame (when it has moved far enough); points older than Time fade out of the record. The
// backend draws the ribbon through the points, from StartWidth at the head to EndWidth at the tail.

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class TrailRenderer : public Renderer, public Listed<TrailRenderer> {
public:
    struct Point {
        Vector3 Position;
        double Time; // scaled game time when it was recorded
    };

    bool Emitting = true;
    float Time = 0.5f;               // seconds a point stays in the trail
    float MinVertexDistance = 0.05f; // a new point only after moving this far
    float StartWidth = 0.2f;
    float EndWidth = 0.f;
    engine::Color StartColor = engine::Color::White();
    engine::Color EndColor = engine::Color(1, 1, 1, 0);

    // Oldest first; the head (the object itself) is not stored and is drawn at its position.
    const std::vector<Point>& Points() const { return m_points; }
    void Clear() { m_points.clear(); }
    void AddPosition(const Vector3& position, double time) { m_points.push_back({position, time}); }

    // Records the current position and drops expired points; the trail system calls it once a
    // frame, after LateUpdate.
    void Record(double now);

protected:
    // A trail that was switched off starts afresh: no streak from where the object was before.
    void OnDisable() override { Clear(); }

private:
    std::vector<Point> m_points;
};

} // namespace engine
