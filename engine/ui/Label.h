#pragma once
// A text label of the UI: text (rich-text markup unless switched off), font size, alignment
// and colour. The renderer draws Runs(); PlainText() is the text a player reads.

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Label : public Graphic {
public:
    int FontSize = 32;
    bool Bold = false;
    TextAlignment Alignment = TextAlignment::MiddleCenter;

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    bool RichTextEnabled() const { return m_richText; }
    void SetRichTextEnabled(bool enabled);

    // The styled runs of the text (one plain run when rich text is off).
    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const;
    // A run's colour as drawn: its own or the label's, with the label's alpha and the canvas
    // groups' alpha applied.
    Color RunColor(const TextRun& run) const;
    // How much the transforms between the label and its canvas scale it (vertically): its text
    // is drawn that much smaller or larger with its rectangle, so a screen that scales in as it
    // opens never lays its words out in a narrower box at full size.
    float ScaleOnCanvas() const;

private:
    std::string m_text;
    bool m_richText = true;
    mutable std::vector<TextRun> m_runs;
    mutable bool m_runsValid = false;
};

} // namespace engine
