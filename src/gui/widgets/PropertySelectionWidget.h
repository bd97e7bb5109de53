#pragma once

#include "gui/widgets/ListBuilderWidget.h"

#include <QStringList>

#include <boost/uuid/uuid.hpp>

namespace hl::gui {

// A list builder offering the properties of one class in a tree grouped by
// category (categories from Presentation on under "Other"); the data of
// every item is the property name.
class PropertySelectionWidget : public ListBuilderWidget {
    Q_OBJECT

public:
    // The available side is always a tree.
    explicit PropertySelectionWidget(int flags, QWidget* parent = nullptr);

    // Offers the properties of the class, with the user-defined ones found
    // on the open project's objects of the class.
    void SetObjectClass(const boost::uuids::uuid& classId);
    // One row per name on the "Selected:" side, shown by its display name.
    void SetSelectedProperties(const QStringList& names);

    // The rows under a parent row for the properties of the class, their
    // names after the prefix; nothing at depth 0.
    static std::vector<ListBuilderItem> MakePropertyItems(
        const boost::uuids::uuid& classId, const QString& prefix, int depth);
};

} // namespace hl::gui
