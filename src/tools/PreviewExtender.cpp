/*
 * Records the wanted state, then visits the glyph so that a member glyph takes it through
 * setExtended.
 */
#include "tools/PreviewExtender.h"

#include "diagram/glyph/MemberGlyph.h"

namespace Kavoline {

PreviewExtender::PreviewExtender(bool enabled)
    : m_enabled(enabled)
{
}

void PreviewExtender::setEnabled(Glyph* glyph, bool on)
{
    m_enabled = on;
    glyph->accept(this);
}

void PreviewExtender::visit(MemberGlyph* glyph)
{
    glyph->setExtended(m_enabled);
}

} // namespace Kavoline
