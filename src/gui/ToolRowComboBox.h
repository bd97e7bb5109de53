#pragma once

#include <QComboBox>

#include <boost/uuid/uuid.hpp>

#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::gui {

// A choice of one object of the open project among the objects of some
// classes, sorted by name, headed by an entry that stands for none.
class ToolRowComboBox : public QComboBox {
    Q_OBJECT

public:
    ToolRowComboBox(std::vector<boost::uuids::uuid> classIds, const QString& noneText, QWidget* parent);

    // Lists the project's objects of the classes again.
    void UpdateItems();
    // Null (or an object not listed) shows the none entry.
    void SetCurrentObject(const domain::Object* object);
    // Null for the none entry.
    domain::Object* GetCurrentObject() const;

Q_SIGNALS:
    // The user chose an entry: the object, or null for the none entry.
    void ObjectActivated(hl::domain::Object* object);

private:
    std::vector<boost::uuids::uuid> m_classIds;
    QString m_noneText;
};

} // namespace hl::gui
