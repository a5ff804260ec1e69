#include "engine/ui/Label.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

void Label::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_runsValid = false;
}

void Label::SetRichTextEnabled(bool enabled) {
    if (enabled == m_richText) return;
    m_richText = enabled;
    m_runsValid = false;
}

const std::vector<TextRun>& Label::Runs() const {
    if (!m_runsValid) {
        m_runs.clear();
        if (m_richText)
            m_runs = RichText::Parse(m_text);
        else if (!m_text.empty()) {
            TextRun run;
            run.Text = m_text;
            m_runs.push_back(std::move(run));
        }
        m_runsValid = true;
    }
    return m_runs;
}

std::string Label::PlainText() const {
    std::string out;
    for (const TextRun& r : Runs())
        out += r.Text;
    return out;
}

Color Label::RunColor(const TextRun& run) const {
    Color own = DrawColor();
    if (!run.HasColor) return own;
    Color c = run.TextColor * StateTint();
    // With an opaque state tint, a run alpha of 0.5 under a label alpha of 0.5 gives 0.25.
    c.a *= own.a;
    return c;
}

float Label::ScaleOnCanvas() const {
    const Canvas* canvas = Canvas::RootOf(GetTransform());
    float k = 1;
    for (const Transform* t = GetTransform(); t && (!canvas || t != canvas->GetTransform()); t = t->Parent())
        k *= t->LocalScale().y;
    return std::max(k, 0.f);
}

} // namespace engine
