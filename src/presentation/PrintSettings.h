#pragma once

// The page set-up of a project: paper, margins, how many pages a printed
// view spans, magnification and raster quality, an optional region of the
// view, the legend page, and the six header and footer texts.

#include "domain/Object.h"
#include "serialization/StaticProperty.h"

#include <cstdint>
#include <string>

namespace hl::presentation {

class PrintSettings : public domain::Object {
public:
    enum HeaderType : std::int32_t { Header = 0, Footer = 1, HeaderTypeCount = 2 };
    enum HeaderPosition : std::int32_t { Left = 0, Center = 1, Right = 2, HeaderPositionCount = 3 };

    static const boost::uuids::uuid& ClassId();

    explicit PrintSettings(domain::Object* parent);
    PrintSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    PrintSettings(const PrintSettings& other);

    const char* GetClassName() const override { return "hl::presentation::PrintSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    // The text at that place; anything outside the six places fails "false".
    const std::string& GetHeader(HeaderType type, HeaderPosition position) const;
    // Sets the text through its property; fails "false" like GetHeader.
    void SetHeader(HeaderType type, HeaderPosition position, const std::string& text);

private:
    // The index 0 to 5 of the text at that place; fails "false" outside them.
    static int HeaderIndex(HeaderType type, HeaderPosition position);

    serialization::StaticValueProperty<std::int32_t, "layoutPageSizeWidth"> m_layoutPageSizeWidth {this, 595};
    serialization::StaticValueProperty<std::int32_t, "layoutPageSizeHeight"> m_layoutPageSizeHeight {this, 842};
    serialization::StaticValueProperty<std::int32_t, "layoutPageOrientation"> m_layoutPageOrientation {this, 0};
    serialization::StaticValueProperty<double, "layoutPageMarginsLeft"> m_layoutPageMarginsLeft {this, 36.0};
    serialization::StaticValueProperty<double, "layoutPageMarginsTop"> m_layoutPageMarginsTop {this, 36.0};
    serialization::StaticValueProperty<double, "layoutPageMarginsRight"> m_layoutPageMarginsRight {this, 36.0};
    serialization::StaticValueProperty<double, "layoutPageMarginsBottom"> m_layoutPageMarginsBottom {this, 36.0};
    serialization::StaticValueProperty<std::int32_t, "horizontalScaling"> m_horizontalScaling {this, 1};
    serialization::StaticValueProperty<std::int32_t, "verticalScaling"> m_verticalScaling {this, 1};
    serialization::StaticValueProperty<double, "rasterizationQuality"> m_rasterizationQuality {this, 1.0};
    serialization::StaticValueProperty<bool, "useCustomViewRect"> m_useCustomViewRect {this, false};
    serialization::StaticValueProperty<double, "customViewRectLeft"> m_customViewRectLeft {this, 0.0};
    serialization::StaticValueProperty<double, "customViewRectTop"> m_customViewRectTop {this, 0.0};
    serialization::StaticValueProperty<double, "customViewRectRight"> m_customViewRectRight {this, 1.0};
    serialization::StaticValueProperty<double, "customViewRectBottom"> m_customViewRectBottom {this, 1.0};
    serialization::StaticValueProperty<std::string, "headerLeft"> m_headerLeft {this};
    serialization::StaticValueProperty<std::string, "headerCenter"> m_headerCenter {this};
    serialization::StaticValueProperty<std::string, "headerRight"> m_headerRight {this};
    serialization::StaticValueProperty<std::string, "footerLeft"> m_footerLeft {this};
    serialization::StaticValueProperty<std::string, "footerCenter"> m_footerCenter {this};
    serialization::StaticValueProperty<std::string, "footerRight"> m_footerRight {this};
    serialization::StaticValueProperty<bool, "printLegendPage"> m_printLegendPage {this, false};
    serialization::StaticValueProperty<double, "magnification"> m_magnification {this, 1.0};
};

} // namespace hl::presentation
