#pragma once

// A text placed at a station with its font, insertion mode and box.

#include "ieObjects/IEObjects.h"

#include <utility>

namespace jov::ie {

class DexTextLabel : public DexSingleStationObject {
public:
    // Insertion mode: horizontal 1 left, 2 center, 3 right; vertical 1 bottom,
    // 2 center, 3 top, 4 base.
    using InsertionMode = std::pair<int, int>;

    DexTextLabel() = default;
    ~DexTextLabel() override;

    int GetObjectType() const override { return otTextLabel; }
    int GetGeometryType() const override { return gtSinglePosition; }
    // A transform moves the station only; rotation, height and box stay.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Kept in [0, 360).
    void SetRotation(double degrees);
    double GetRotation() const { return m_rotation; }
    // A plain number, no unit conversion.
    void SetHeight(double height) { m_height = height; }
    double GetHeight() const { return m_height; }
    void SetText(const jov_text::CJovStringW& text) { m_text = text; }
    const jov_text::CJovStringW& GetText() const { return m_text; }
    void SetFontName(const jov_text::CJovStringW& name) { m_fontName = name; }
    const jov_text::CJovStringW& GetFontName() const { return m_fontName; }
    void SetInsertionMode(const InsertionMode& mode) { m_insertionMode = mode; }
    const InsertionMode& GetInsertionMode() const { return m_insertionMode; }

    void SetBold(bool on) { m_bold = on; }
    bool IsBold() const { return m_bold; }
    void SetItalic(bool on) { m_italic = on; }
    bool IsItalic() const { return m_italic; }
    void SetUnderline(bool on) { m_underline = on; }
    bool IsUnderline() const { return m_underline; }
    void SetDrawBox(bool on) { m_drawBox = on; }
    bool IsDrawBox() const { return m_drawBox; }
    void SetOpaque(bool on) { m_opaque = on; }
    bool IsOpaque() const { return m_opaque; }
    void SetDynamicSize(bool on) { m_dynamicSize = on; }
    bool IsDynamicSize() const { return m_dynamicSize; }

    void SetBoundingBox(double width, double height);
    // False, outputs untouched, without a box.
    bool GetBoundingBox(double& width, double& height) const;

    // Taken only within (0, 4]; anything else is reported and ignored.
    void SetLineSpaceFactor(double factor);
    double GetLineSpaceFactor() const { return m_lineSpaceFactor; }

private:
    jov_text::CJovStringW m_text;
    jov_text::CJovStringW m_fontName;
    double m_rotation = 0.0;
    double m_height = 0.0;
    double m_boxWidth = 0.0;
    double m_boxHeight = 0.0;
    double m_lineSpaceFactor = 1.0;
    InsertionMode m_insertionMode{2, 2};
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_drawBox = false;
    bool m_opaque = false;
    bool m_dynamicSize = false;
    bool m_hasBoundingBox = false;
};

} // namespace jov::ie
