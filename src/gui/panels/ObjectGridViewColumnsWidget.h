#pragma once

#include "gui/widgets/PropertySelectionWidget.h"

#include <boost/uuid/uuid.hpp>

#include <string>
#include <vector>

namespace hl::presentation {
class ObjectGridViewSettings;
}

namespace hl::gui {

// The columns of an object grid view: the properties of the grid's row
// class to choose from and the chosen ones in their order. Every change is
// stored at once as one undo step.
class ObjectGridViewColumnsWidget : public PropertySelectionWidget {
    Q_OBJECT

public:
    ObjectGridViewColumnsWidget(
        presentation::ObjectGridViewSettings& settings, const boost::uuids::uuid& rowClassId, QWidget* parent = nullptr);

    // The row class's default columns, then the reset of the list builder.
    void Reset() override;

    const std::vector<std::string>& GetDefaultColumns() const { return m_defaultColumns; }

private:
    void Store();

    presentation::ObjectGridViewSettings* m_settings;
    std::vector<std::string> m_defaultColumns;
};

} // namespace hl::gui
