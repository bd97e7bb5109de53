#pragma once

// Reading and writing any property of any object by its name, as the
// property editor, grids, panels and tool tips do: presentation properties
// an object does not carry read as their class default, user-defined
// properties are "custom/" names, a task's colour is its material's, and a
// property whose text-list or option converter cannot be read back is
// read-only.

#include <QString>
#include <QVariant>

#include <any>
#include <string>

namespace hl::serialization {
class StateObject;
} // namespace hl::serialization

namespace hl::gui {

// The value of the named property. The editable flag, when a pointer is
// given, is written as the rules find it; for a name that is neither the
// object's, a presentation property of its class nor a "custom/" one the
// value is empty and the flag is left as it was.
std::any GetPropertyValue(const serialization::StateObject& object, const QString& name, bool* editable = nullptr);

// One property name looked up once, for reading it from many objects by the
// rules of GetPropertyValue.
class PropertyReader {
public:
    explicit PropertyReader(const QString& name);

    std::any Read(const serialization::StateObject& object, bool* editable) const;
    const QString& GetName() const { return m_name; }

private:
    QString m_name;
    std::string m_key;
    bool m_color = false;
    bool m_custom = false;
    // A converter to texts or options without its inverse.
    bool m_oneWay = false;
};

// Writes an edited value; false when there was nothing to write or no way
// back from a text list or option choice. Failures of the object itself (no
// such property, a name it refuses, a value of the wrong type) are thrown.
bool SetPropertyValue(serialization::StateObject& object, const QString& name, const QVariant& value);

// "custom/" followed by the user's name.
QString MakeCustomPropertyName(const QString& name);

} // namespace hl::gui
