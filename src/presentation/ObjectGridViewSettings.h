#pragma once

// The settings of an object grid: the view settings and the properties it
// shows as columns, in column order.

#include "presentation/ViewSettings.h"

#include <string>
#include <vector>

namespace hl::presentation {

class ObjectGridViewSettings : public ViewSettings {
public:
    using Columns = std::vector<std::string>;

    static const boost::uuids::uuid& ClassId();

    // No columns.
    explicit ObjectGridViewSettings(domain::Object* parent);
    // The default columns of the row class.
    ObjectGridViewSettings(domain::Object* parent, const boost::uuids::uuid& rowClassId);
    ObjectGridViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    ObjectGridViewSettings(const ObjectGridViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::ObjectGridViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Drops the former "unit" columns (the material grid keeps its own) and
    // renames former property names.
    void ManageState(serialization::Memento& memento) override;
    domain::Object* Clone() const override;

    // The columns a new grid of the row class shows; none for other classes.
    virtual Columns GetDefaultColumns(const boost::uuids::uuid& rowClassId) const;

    const Columns& columns() const { return m_columns.GetValueRef(); }

protected:
    // Replaces the columns without a property change: for constructors.
    void SetColumnsDirect(const Columns& columns) { m_columns.SetValueDirect(columns); }

private:
    // Whether this is the grid settings of materials of its settings root.
    bool IsMaterialGrid() const;

    serialization::StaticValueProperty<Columns, "columns"> m_columns {this};
};

} // namespace hl::presentation
