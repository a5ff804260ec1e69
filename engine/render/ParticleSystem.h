#pragma once
// A particle effect: an emitter (continuous rate and timed bursts from a shape) and the live
// particles it simulates (gravity, colour and size over their life). The particle simulation
// system advances it once a frame; the backend draws Particles() with the Render settings.

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A value picked uniformly between Min and Max for each particle (one value when they agree).
struct MinMaxFloat {
    float Min = 0, Max = 0;
    constexpr MinMaxFloat(float value = 0) : Min(value), Max(value) {}
    constexpr MinMaxFloat(float min, float max) : Min(min), Max(max) {}
    float Pick(Random::Engine& random) const { return Min == Max ? Min : random.Range(Min, Max); }
};

// One colour, or a random blend between two for each particle.
struct MinMaxColor {
    Color A = Color::White(), B = Color::White();
    constexpr MinMaxColor(const Color& color = Color::White()) : A(color), B(color) {}
    constexpr MinMaxColor(const Color& a, const Color& b) : A(a), B(b) {}
    Color Pick(Random::Engine& random) const { return A == B ? A : Color::Lerp(A, B, random.Value()); }
};

class ParticleSystem : public Component, public Listed<ParticleSystem> {
public:
    enum class SimulationSpace {
        Local, // particles move with the system's transform (positions are in its space)
        World, // particles stay where they were emitted
    };
    // Shapes open along the system's local up axis (+y).
    enum class ShapeType {
        Sphere,     // anywhere inside Radius, flying outwards
        Hemisphere, // the upper half of the sphere
        Cone,       // from a disc of Radius, spreading up to Angle from the axis
        Box,        // anywhere inside BoxSize, flying up
        Circle,     // from a disc of Radius on the xz plane, flying outwards in that plane
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float Duration = 5.f; // seconds of one emission cycle
        bool Loop = true;
        float StartDelay = 0.f;
        MinMaxFloat StartLifetime{5.f};
        MinMaxFloat StartSpeed{5.f};
        MinMaxFloat StartSize{1.f};
        MinMaxFloat StartRotation{0.f}; // degrees, about the view axis
        MinMaxFloat RotationSpeed{0.f}; // degrees per second
        MinMaxColor StartColor;
        float GravityModifier = 0.f; // times 9.81 m/s² downwards in world space
        SimulationSpace Space = SimulationSpace::Local;
        int MaxParticles = 1000;
        bool PlayOnAwake = true;
        bool UseUnscaledTime = false;
    };
    struct Burst {
        float Time = 0.f; // seconds into the cycle
        int Count = 10;
        int Cycles = 1;         // how many times it fires,
        float Interval = 0.01f; // this many seconds apart
    };
    struct EmissionModule {
        bool Enabled = true;
        float RateOverTime = 10.f; // particles a second
        std::vector<Burst> Bursts;
    };
    struct ShapeModule {
        bool Enabled = true; // off: every particle from the centre, along the up axis
        ShapeType Type = ShapeType::Cone;
        float Radius = 1.f;
        float Angle = 25.f; // degrees, for Cone
        Vector3 BoxSize{1, 1, 1};
    };
    // Multiplies the start colour, from Start at birth to End at death.
    struct ColorOverLifetimeModule {
        bool Enabled = false;
        Color Start = Color::White();
        Color End = Color(1, 1, 1, 0);
    };
    // Multiplies the start size, linearly from Start to End.
    struct SizeOverLifetimeModule {
        bool Enabled = false;
        float Start = 1.f;
        float End = 0.f;
    };
    struct RenderModule {
        std::shared_ptr<engine::Material> Material;
        std::shared_ptr<const engine::Mesh> Mesh; // null: camera-facing quads
        int SortingOrder = 0;
    };

    struct Particle {
        Vector3 Position; // in the simulation space
        Vector3 Velocity;
        engine::Color StartColor;
        engine::Color Color;
        float StartSize = 1;
        float Size = 1;
        float Rotation = 0;      // degrees
        float RotationSpeed = 0; // degrees per second
        float Lifetime = 1;      // seconds it lives in all
        float RemainingLifetime = 1;
        float NormalizedAge() const { return Lifetime > 0 ? 1.f - RemainingLifetime / Lifetime : 1.f; }
    };

    MainModule Main;
    EmissionModule Emission;
    ShapeModule Shape;
    ColorOverLifetimeModule ColorOverLifetime;
    SizeOverLifetimeModule SizeOverLifetime;
    RenderModule Render;

    ParticleSystem();

    // withChildren: also every particle system below this object (active or not).
    // Play starts a cycle from the beginning; it does nothing while the system is playing.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives unless told to clear.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes the live particles; emission goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    // From Play until stopped, or until a non-looping cycle has ended and its particles died.
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_emitting; }
    // Live particles, or more to come.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    // Seconds into the current cycle.
    float Time() const;

    // From the particles' space to world space: the transform for Local, identity for World.
    Matrix4x4 SimulationToWorld() const;

    // Advances the simulation by `deltaSeconds`; the particle simulation system calls it.
    void Simulate(float deltaSeconds);
    void SetRandomSeed(int32_t seed) { m_random.Seed(seed); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void EmitOne(const Matrix4x4& toWorld, const Quaternion& rotation);
    void EmitBetween(double from, double to, bool includeStart);
    void ApplyOverLifetime(Particle& p) const;

    std::vector<Particle> m_particles;
    Random::Engine m_random;
    double m_time = 0; // seconds since Play, counting the start delay
    double m_rateCarry = 0;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_fresh = false; // no step since Play: bursts at the very start still fire
};

} // namespace engine
