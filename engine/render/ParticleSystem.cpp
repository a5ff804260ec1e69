/*
 * Spawns, moves and retires particles, one Simulate call per step. Play and Stop only set flags
 * and clocks; Simulate reads them, advances the live particles, then has EmitBetween work out
 * which bursts and how much of the steady rate fall inside the step. Each new particle goes
 * through EmitOne, which Emit also calls directly, so the particle cap and the shape apply to
 * both. Positions and velocities are kept in the space chosen by Main.Space, and SimulationToWorld
 * gives the matrix that takes them to world space.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each system draws from its own stream, so effects do not disturb the game's shared sequence;
// the n-th system created gets seed n, which keeps runs repeatable.
int32_t NextSeed() {
    static int32_t next = 0;
    return next++;
}

constexpr float kGravity = 9.81f;
constexpr float kDead = 1e-6f;
// A frame spanning more loops than this (a tiny duration) emits those bursts only once.
constexpr long kMaxCyclesPerStep = 64;

// Redraws vectors of length 0.01 or less, whose direction is mostly rounding noise, and settles
// for up after eight tries so the loop always ends.
Vector3 RandomDirection(Random::Engine& random) {
    for (int i = 0; i < 8; ++i) {
        Vector3 v = random.InsideUnitSphere();
        if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
    }
    return Vector3::Up();
}

} // namespace

ParticleSystem::ParticleSystem() : m_random(NextSeed()) {}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; a child system with PlayOnAwake starts from its own OnEnable.
    if (Main.PlayOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Resetting m_playing here matters as much as clearing: Play skips a system that still counts
    // as playing, so enabling it again would not restart it.
    Stop(false, StopBehavior::StopEmittingAndClear);
}

// Particles left over from an earlier run are kept and go on ageing beside the new ones. A
// one-shot whose last particles are still alive counts as playing, so it is skipped too.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->m_playing) continue;
        ps->m_playing = true;
        ps->m_emitting = true;
        ps->m_fresh = true;
        ps->m_time = 0;
        ps->m_rateCarry = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->m_playing = false;
        ps->m_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->m_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        ps->m_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (m_emitting || !m_particles.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* ps : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps->m_emitting || !ps->m_particles.empty()) return true;
    return false;
}

float ParticleSystem::Time() const {
    double t = std::max(0.0, m_time - Main.StartDelay);
    // Must come before the fmod, which has no valid result for a zero duration.
    if (Main.Duration <= 0) return 0;
    if (Main.Loop) return static_cast<float>(std::fmod(t, double(Main.Duration)));
    return static_cast<float>(std::min(t, double(Main.Duration)));
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    return Main.Space == SimulationSpace::Local ? GetTransform()->LocalToWorldMatrix()
                                                : Matrix4x4::Identity();
}

void ParticleSystem::Emit(int count) {
    const Transform* t = GetTransform();
    Matrix4x4 toWorld = t->LocalToWorldMatrix();
    Quaternion rotation = t->Rotation();
    for (int i = 0; i < count; ++i)
        EmitOne(toWorld, rotation);
}

void ParticleSystem::EmitOne(const Matrix4x4& toWorld, const Quaternion& rotation) {
    // At the cap the particle is dropped before any random draw, so it neither replaces an older
    // one nor shifts the random stream.
    if (static_cast<int>(m_particles.size()) >= Main.MaxParticles) return;
    Vector3 point, dir = Vector3::Up();
    if (Shape.Enabled) {
        switch (Shape.Type) {
        case ShapeType::Sphere:
        case ShapeType::Hemisphere: {
            Vector3 v = m_random.InsideUnitSphere();
            if (Shape.Type == ShapeType::Hemisphere) v.y = std::fabs(v.y);
            point = v * Shape.Radius;
            // Too close to the centre there is no usable outward direction, so a random one is
            // taken. It may point down, which is why the hemisphere folds dir.y again below.
            dir = v.SqrMagnitude() > 1e-8f ? v.Normalized() : RandomDirection(m_random);
            if (Shape.Type == ShapeType::Hemisphere) dir.y = std::fabs(dir.y);
            break;
        }
        case ShapeType::Cone: {
            // Uniform over the disc; a particle leans out by the same fraction of Angle as it sits
            // out from the centre, so the cone's rays meet below the disc.
            float f = std::sqrt(m_random.Value());
            float a = m_random.Range(0.f, 2.f * math::Pi);
            float lean = f * Shape.Angle * math::Deg2Rad;
            point = Vector3{std::cos(a), 0, std::sin(a)} * (f * Shape.Radius);
            dir = {std::sin(lean) * std::cos(a), std::cos(lean), std::sin(lean) * std::sin(a)};
            break;
        }
        case ShapeType::Box:
            point = {m_random.Range(-0.5f, 0.5f) * Shape.BoxSize.x,
                     m_random.Range(-0.5f, 0.5f) * Shape.BoxSize.y,
                     m_random.Range(-0.5f, 0.5f) * Shape.BoxSize.z};
            break;
        case ShapeType::Circle: {
            float f = std::sqrt(m_random.Value());
            float a = m_random.Range(0.f, 2.f * math::Pi);
            dir = {std::cos(a), 0, std::sin(a)};
            point = dir * (f * Shape.Radius);
            break;
        }
        }
    }
    Particle p;
    // The order of these picks is part of what a seed produces; reordering them changes seeded
    // effects. A range with equal ends draws nothing from the stream.
    float speed = Main.StartSpeed.Pick(m_random);
    if (Main.Space == SimulationSpace::World) {
        p.Position = toWorld.MultiplyPoint3x4(point);
        // Only the rotation is applied to the velocity, so the object's scale moves the spawn
        // point but does not change the speed.
        p.Velocity = (rotation * dir) * speed;
    } else {
        p.Position = point;
        p.Velocity = dir * speed;
    }
    p.Lifetime = p.RemainingLifetime = std::max(0.f, Main.StartLifetime.Pick(m_random));
    p.StartSize = p.Size = Main.StartSize.Pick(m_random);
    p.StartColor = p.Color = Main.StartColor.Pick(m_random);
    p.Rotation = Main.StartRotation.Pick(m_random);
    p.RotationSpeed = Main.RotationSpeed.Pick(m_random);
    // Gives the particle its birth colour and size now, since it is not stepped until the next
    // Simulate.
    ApplyOverLifetime(p);
    m_particles.push_back(p);
}

// Computes from the start values each time, not from the current ones, so the multipliers do not
// compound from step to step.
void ParticleSystem::ApplyOverLifetime(Particle& p) const {
    float age = p.NormalizedAge();
    p.Color = ColorOverLifetime.Enabled
                  ? p.StartColor * Color::Lerp(ColorOverLifetime.Start, ColorOverLifetime.End, age)
                  : p.StartColor;
    p.Size = SizeOverLifetime.Enabled
                 ? p.StartSize * math::LerpUnclamped(SizeOverLifetime.Start, SizeOverLifetime.End, age)
                 : p.StartSize;
}

// Covers the times after `from` up to and including `to`, so a burst exactly on the border of two
// steps fires in just one of them. includeStart also admits `from` itself, for the first step of a
// run.
void ParticleSystem::EmitBetween(double from, double to, bool includeStart) {
    if (!Emission.Enabled || to < from) return;
    const Transform* t = GetTransform();
    Matrix4x4 toWorld = t->LocalToWorldMatrix();
    Quaternion rotation = t->Rotation();

    double duration = Main.Duration;
    long firstCycle = 0, lastCycle = 0;
    if (Main.Loop && duration > 0) {
        // With Duration 5, a step from 4.9 to 5.1 touches cycles 0 and 1, whose bases are 0 and 5;
        // a burst at Time 0 then fires at 5.
        firstCycle = static_cast<long>(std::floor(from / duration));
        lastCycle = static_cast<long>(std::floor(to / duration));
        firstCycle = std::max(firstCycle, lastCycle - kMaxCyclesPerStep);
    }
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        double base = double(cycle) * duration;
        for (const Burst& b : Emission.Bursts)
            for (int k = 0; k < std::max(1, b.Cycles); ++k) {
                // Time 1, Cycles 3 and Interval 0.5 fire at 1, 1.5 and 2 seconds into the cycle.
                double at = double(b.Time) + double(k) * double(b.Interval);
                if (at > duration) break;
                // In a loop a burst at the cycle's very end is the next cycle's start: count it once.
                if (Main.Loop && at >= duration && duration > 0) break;
                double abs = base + at;
                bool inside = abs > from || (includeStart && abs >= from);
                if (inside && abs <= to)
                    for (int i = 0; i < b.Count; ++i)
                        EmitOne(toWorld, rotation);
            }
    }

    // Fractions of a particle carry over to later steps. At rate 10 and steps of 0.25 s, the first
    // gives 2.5: two are emitted and 0.5 is kept, so the next reaches 3. Particles refused by the
    // cap are still deducted, so they are not made up later.
    m_rateCarry += double(Emission.RateOverTime) * (to - from);
    auto n = static_cast<long>(std::floor(m_rateCarry));
    m_rateCarry -= double(n);
    for (long i = 0; i < n; ++i)
        EmitOne(toWorld, rotation);
}

// Live particles move before new ones are emitted, so a particle is first shown at its spawn
// point, not already a step away.
void ParticleSystem::Simulate(float deltaSeconds) {
    float dt = std::max(0.f, deltaSeconds);

    Vector3 gravity{0, -kGravity * Main.GravityModifier, 0};
    // Gravity points down in the world, so it is turned into the system's own axes when velocities
    // are kept there.
    if (Main.Space == SimulationSpace::Local) gravity = GetTransform()->Rotation().Inverse() * gravity;
    // Compacts in place: w never passes r, so survivors slide forward over dead entries and keep
    // their order.
    size_t w = 0;
    for (size_t r = 0; r < m_particles.size(); ++r) {
        Particle p = m_particles[r];
        p.RemainingLifetime -= dt;
        if (p.RemainingLifetime <= kDead) continue;
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
        p.Rotation += p.RotationSpeed * dt;
        ApplyOverLifetime(p);
        m_particles[w++] = p;
    }
    m_particles.resize(w);

    if (m_emitting) {
        double before = m_time - Main.StartDelay;
        m_time += dt;
        double after = m_time - Main.StartDelay;
        if (after >= 0) {
            // Without a delay `before` is 0 on the first step, and m_fresh marks it; with a delay,
            // `before` below 0 marks the step that crosses the start.
            bool fromStart = m_fresh || before < 0;
            double from = std::max(0.0, before);
            if (!Main.Loop) {
                // The last step is cut at Duration: with Duration 5, a step from 4.9 to 5.2 emits
                // for 0.1 s only.
                EmitBetween(from, std::min(after, double(Main.Duration)), fromStart);
                if (after >= Main.Duration) m_emitting = false;
            } else {
                EmitBetween(from, after, fromStart);
            }
            m_fresh = false;
        }
    }
    // A one-shot stays playing after its emission ends, until its last particle is gone.
    if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

} // namespace engine
