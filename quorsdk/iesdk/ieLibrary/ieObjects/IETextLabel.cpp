/*
 * Copies a text label and guards the settings that carry a rule. The rotation is normalised as it
 * is set, the box is two sizes plus a presence flag, and the line spacing is range-checked.
 * Copying takes most members straight across, because the source already applied those rules when
 * they were set.
 */
#include "ieObjects/IETextLabel.h"

#include "jovmath/base/AngleConversions.h"
#include "jovsys/jov_logging.h"

namespace jov::ie {

DexTextLabel::~DexTextLabel() = default;

void DexTextLabel::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    const auto* label = dynamic_cast<const DexTextLabel*>(&source);
    // A source of another type has still given its common part above; the label's own fields then
    // stay as they were.
    if (!label)
        return;
    SetStation(label->GetStation());
    m_rotation = label->m_rotation;
    m_height = label->m_height;
    m_text = label->m_text;
    m_insertionMode = label->m_insertionMode;
    m_fontName = label->m_fontName;
    m_bold = label->m_bold;
    m_italic = label->m_italic;
    m_underline = label->m_underline;
    m_drawBox = label->m_drawBox;
    m_opaque = label->m_opaque;
    // The flag alone says whether a box exists, so the old sizes may stay behind.
    if (label->m_hasBoundingBox)
        SetBoundingBox(label->m_boxWidth, label->m_boxHeight);
    else
        m_hasBoundingBox = false;
    m_lineSpaceFactor = label->m_lineSpaceFactor;
    m_dynamicSize = label->m_dynamicSize;
}

void DexTextLabel::SetRotation(double degrees)
{
    m_rotation = jov_math::NormalizeDegrees(degrees, true);
}

void DexTextLabel::SetBoundingBox(double width, double height)
{
    m_boxWidth = width;
    m_boxHeight = height;
    m_hasBoundingBox = true;
}

bool DexTextLabel::GetBoundingBox(double& width, double& height) const
{
    if (!m_hasBoundingBox)
        return false;
    width = m_boxWidth;
    height = m_boxHeight;
    return true;
}

void DexTextLabel::SetLineSpaceFactor(double factor)
{
    // NaN fails both comparisons, so it is reported too and the old factor stays.
    if (factor > 0.0 && factor <= 4.0)
        m_lineSpaceFactor = factor;
    else
        jov_logging::DbgChk("IEObjects", 1866);
}

} // namespace jov::ie
