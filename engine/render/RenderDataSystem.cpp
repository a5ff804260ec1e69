#include "engine/render/RenderDataSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

namespace {

// FNV-1a over the values folded in, in order.
class Fingerprint {
public:
    template <class T>
    requires(!std::is_pointer_v<T>) void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
    }
    void Add(bool value) { Add(static_cast<int>(value)); }
    // Which object: its address.
    void Add(const void* object) { Add(reinterpret_cast<uintptr_t>(object)); }
    // A drawn component: which, and where (its transform's version moves with it and every parent).
    void AddPlaced(const Component& c) {
        Add(static_cast<const void*>(&c));
        Add(c.GetTransform()->Version());
    }
    void Add(const std::string& text) {
        Add(text.size());
        Add(std::hash<std::string>{}(text));
    }
    void Add(const Texture* texture) {
        Add(static_cast<const void*>(texture));
        if (texture) Add(texture->Version());
    }
    void Add(const Sprite* sprite) {
        Add(static_cast<const void*>(sprite));
        if (sprite) Add(sprite->SourceTexture.get());
    }
    void Add(const Material* m) {
        Add(static_cast<const void*>(m));
        if (!m) return;
        Add(static_cast<int>(m->Shader));
        Add(m->Color);
        Add(m->MainTexture.get());
        Add(m->MainTextureOffset);
        Add(m->MainTextureScale);
        Add(m->RenderQueue());
    }
    void AddRenderer(const Renderer& r) {
        AddPlaced(r);
        Add(r.SortingLayer);
        Add(r.SortingOrder);
        for (const auto& m : r.SharedMaterials())
            Add(m.get());
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 1469598103934665603ull;
};

void AddCameras(const Scene& scene, Fingerprint& f) {
    for (const Camera* c : Camera::All(&scene)) {
        if (!c->IsActiveAndEnabled()) continue;
        f.AddPlaced(*c);
        f.Add(c->FieldOfView);
        f.Add(c->NearClipPlane);
        f.Add(c->FarClipPlane);
        f.Add(c->Orthographic);
        f.Add(c->OrthographicSize);
        f.Add(c->Viewport);
        f.Add(c->Depth);
        f.Add(c->CullingMask);
        f.Add(static_cast<int>(c->ClearMode));
        f.Add(c->ClearColor);
        f.Add(c->IsMain);
    }
}

void AddRenderers(const Scene& scene, Fingerprint& f) {
    for (const MeshRenderer* r : MeshRenderer::All(&scene)) {
        if (!r->IsVisible()) continue;
        f.AddRenderer(*r);
        f.Add(static_cast<const void*>(r->Mesh.get()));
        if (r->Mesh) f.Add(r->Mesh->Version());
        f.Add(r->CastShadows);
        f.Add(r->ReceiveShadows);
    }
    for (const SpriteRenderer* r : SpriteRenderer::All(&scene)) {
        if (!r->IsVisible()) continue;
        f.AddRenderer(*r);
        f.Add(r->Color);
        f.Add(static_cast<int>(r->Mode));
        f.Add(r->Size);
        f.Add(r->FlipX);
        f.Add(r->FlipY);
        f.Add(r->Sprite().get());
    }
    for (const TrailRenderer* r : TrailRenderer::All(&scene)) {
        if (!r->IsVisible()) continue;
        f.AddRenderer(*r);
        f.Add(r->Points().size());
        f.Add(r->StartWidth);
        f.Add(r->EndWidth);
        f.Add(r->StartColor);
        f.Add(r->EndColor);
    }
    // Particles draw every frame while there are any; the count folded in draws the frame in
    // which the last one goes.
    for (const ParticleSystem* p : ParticleSystem::All(&scene))
        if (p->IsActiveAndEnabled() && p->ParticleCount() > 0) {
            f.AddPlaced(*p);
            f.Add(p->ParticleCount());
        }
}

void AddInterface(const Scene& scene, Fingerprint& f) {
    for (const Canvas* c : Canvas::All(&scene)) {
        if (!c->IsActiveAndEnabled()) continue;
        f.AddPlaced(*c);
        f.Add(c->SortOrder);
        f.Add(c->ReferenceResolution);
        f.Add(static_cast<int>(c->Match));
        f.Add(static_cast<const void*>(c->WorldCamera.Get()));
    }
    for (const CanvasGroup* g : CanvasGroup::All(&scene))
        if (g->IsActiveAndEnabled()) f.Add(g->Alpha);
    for (const Graphic* g : Graphic::All(&scene)) {
        if (!g->IsActiveAndEnabled()) continue;
        f.AddPlaced(*g);
        f.Add(g->GetColor());
        f.Add(g->StateTint());
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            f.Add(image->GetSprite().get());
            f.Add(image->FillAmount());
            f.Add(static_cast<int>(image->Type));
            f.Add(static_cast<int>(image->Method));
            f.Add(image->FillOrigin);
            f.Add(image->FillClockwise);
            f.Add(image->PreserveAspect);
        } else if (const auto* label = dynamic_cast<const Label*>(g)) {
            f.Add(label->Text());
            f.Add(label->RichTextEnabled());
            f.Add(label->FontSize);
            f.Add(label->Bold);
            f.Add(static_cast<int>(label->Alignment));
        }
    }
}

} // namespace

void RenderDataSystem::AfterRoutines(Scene& scene) {
    // Simulation calls no game code, so the registry cannot change while it is walked.
    for (ParticleSystem* ps : ParticleSystem::All(&scene)) {
        if (!ps->IsActiveAndEnabled()) continue;
        ps->Simulate(ps->Main.UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

void RenderDataSystem::Render(Scene& scene) {
    double now = Time::GameTime();
    for (TrailRenderer* trail : TrailRenderer::All(&scene)) {
        if (!trail->IsActiveAndEnabled()) continue;
        trail->Record(now);
    }
    Redraw::State& s = Redraw::s;
    const uint64_t signature = Signature(scene);
    s.drawing = s.requested || signature != s.signature || Animating(scene);
    s.requested = false;
    s.signature = signature;
    ++(s.drawing ? s.drawn : s.skipped);
}

uint64_t RenderDataSystem::Signature(const Scene& scene) {
    Fingerprint f;
    AddCameras(scene, f);
    AddRenderers(scene, f);
    AddInterface(scene, f);
    return f.Value();
}

bool RenderDataSystem::Animating(const Scene& scene) {
    for (const ParticleSystem* p : ParticleSystem::All(&scene))
        if (p->IsActiveAndEnabled() && p->ParticleCount() > 0) return true;
    for (const TrailRenderer* t : TrailRenderer::All(&scene))
        if (t->IsVisible() && !t->Points().empty()) return true;
    return false;
}

} // namespace engine
