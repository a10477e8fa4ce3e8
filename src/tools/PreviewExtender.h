#pragma once

#include "diagram/glyph/GlyphVisitor.h"

namespace Kavoline {

// Switches the extension look of member glyphs (the whole line drawn across
// the view, the parts beyond the bounds as a lighter trace); other glyphs
// take no notice.
class PreviewExtender : public GlyphVisitor
{
public:
    explicit PreviewExtender(bool enabled = false);

    void setEnabled(Glyph* glyph, bool on);
    void visit(MemberGlyph* glyph) override;

private:
    bool m_enabled;
};

} // namespace Kavoline
