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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace {

// What is drawn, recorded as the plain words of its values in order. The render step compares
// the record word for word with the last frame's, so no two different pictures can look alike; a
// hash folded a byte at a time made the comparison most of a headless frame's cost. The record's
// buffer is kept from frame to frame, so recording allocates nothing once it has grown.
class Recorder {
public:
    explicit Recorder(std::vector<uint64_t>& words) : m_words(words) {}
    ~Recorder() { m_words.resize(m_used); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    template <class T>
    requires(!std::is_pointer_v<T>) void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        constexpr size_t count = (sizeof(T) + sizeof(uint64_t) - 1) / sizeof(uint64_t);
        uint64_t words[count] = {};
        std::memcpy(words, &value, sizeof(T));
        uint64_t* at = Reserve(count);
        for (size_t i = 0; i < count; ++i)
            at[i] = words[i];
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
        const size_t count = (text.size() + sizeof(uint64_t) - 1) / sizeof(uint64_t);
        uint64_t* at = Reserve(count);
        if (count > 0) at[count - 1] = 0; // the last word's padding
        std::memcpy(at, text.data(), text.size());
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
        Add(m->Specular);
        Add(m->RenderQueue());
    }
    void AddRenderer(const Renderer& r) {
        AddPlaced(r);
        Add(r.SortingLayer);
        Add(r.SortingOrder);
        for (const auto& m : r.SharedMaterials())
            Add(m.get());
    }

private:
    // Room for count more words at the end of the record; the buffer only grows.
    uint64_t* Reserve(size_t count) {
        if (m_used + count > m_words.size())
            m_words.resize(std::max<size_t>(2 * m_words.size(), m_used + count + 256));
        uint64_t* at = m_words.data() + m_used;
        m_used += count;
        return at;
    }

    std::vector<uint64_t>& m_words;
    size_t m_used = 0;
};

void AddCameras(const Scene& scene, Recorder& f) {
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

void AddRenderers(const Scene& scene, Recorder& f) {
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

void AddInterface(const Scene& scene, Recorder& f) {
    for (const Canvas* c : Canvas::All(&scene)) {
        if (!c->IsActiveAndEnabled()) continue;
        f.AddPlaced(*c);
        f.Add(c->SortOrder);
        f.Add(c->ReferenceResolution);
        f.Add(c->LandscapeResolution);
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
    Record(scene, s.recording);
    s.drawing = s.requested || s.recording != s.recorded || Animating(scene);
    s.requested = false;
    std::swap(s.recording, s.recorded);
    ++(s.drawing ? s.drawn : s.skipped);
}

void RenderDataSystem::Record(const Scene& scene, std::vector<uint64_t>& into) {
    Recorder f(into);
    AddCameras(scene, f);
    AddRenderers(scene, f);
    AddInterface(scene, f);
}

bool RenderDataSystem::Animating(const Scene& scene) {
    for (const ParticleSystem* p : ParticleSystem::All(&scene))
        if (p->IsActiveAndEnabled() && p->ParticleCount() > 0) return true;
    for (const TrailRenderer* t : TrailRenderer::All(&scene))
        if (t->IsVisible() && !t->Points().empty()) return true;
    return false;
}

} // namespace engine
