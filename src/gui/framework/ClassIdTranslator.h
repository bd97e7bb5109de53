#pragma once

#include <QIcon>
#include <QString>

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <optional>
#include <unordered_map>

namespace hl::gui {

// Stands for datasets in the project explorer and the options dialog; no
// persisted class has this id.
const boost::uuids::uuid& DatasetClassId();

// The display names and icons of the persisted classes, by class id.
class ClassIdTranslator {
public:
    struct Entry {
        QString singular;
        QString plural;
        // Null for a class without an icon.
        const char* iconFile = nullptr;

    private:
        friend class ClassIdTranslator;
        // Made at the first ask (GetIcon): a window asks for a few of them.
        mutable std::optional<QIcon> icon;
        mutable std::optional<QIcon> fadedIcon;
    };
    using Table = std::unordered_map<boost::uuids::uuid, Entry, boost::hash<boost::uuids::uuid>>;

    static const ClassIdTranslator& GetTable();

    // "Unknown" for a class id that is not in the table.
    const QString& GetName(const boost::uuids::uuid& classId, bool plural) const;
    // The faded icon when not visible; the "missing.png" icon for a class id
    // that is not in the table. On the gui thread, as pixmaps are.
    const QIcon& GetIcon(const boost::uuids::uuid& classId, bool visible) const;

    Table::const_iterator begin() const { return m_entries.begin(); }
    Table::const_iterator end() const { return m_entries.end(); }

private:
    ClassIdTranslator();
    void MakeTable();

    Table m_entries;
};

// The class name registered in the object factory without its namespace,
// "Task" for hl::domain::Task; empty for a class id the factory does not know.
QString GetShortClassName(const boost::uuids::uuid& classId);

} // namespace hl::gui
