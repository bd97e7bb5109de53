#pragma once

// The one ordering of texts and objects in the gui's lists: numbers inside
// names compare by value, case does not matter, and distinct objects never
// compare equal. Made for one sort or one widget: each object's name is
// read once and kept for the collator's life.

#include <QCollator>
#include <QString>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace hl::domain {
class Object;
} // namespace hl::domain

namespace hl::gui {

class Collator {
public:
    Collator();

    // Negative, 0 (the same object) or positive: by name in natural order,
    // then by running id within one class, then by uuid bytes.
    int Compare(const domain::Object* a, const domain::Object* b) const;
    int Compare(const std::string& a, const std::string& b) const;
    // The object order of Compare with the names already read, for sorting
    // many objects without looking their names up again.
    static int CompareNamed(
        const domain::Object& a, const std::string& aName, const domain::Object& b, const std::string& bName);
    int Compare(const QString& a, const QString& b) const;

    const QCollator& GetCollator() const { return m_collator; }

private:
    const std::string& GetName(const domain::Object* object) const;

    QCollator m_collator;
    mutable std::unordered_map<const domain::Object*, std::string> m_names;
};

// Collator().Compare(a, b) of the texts, without making a collator each time.
int CompareNaturally(const QString& a, const QString& b);

// The objects in Compare order. The vector form sorts with a copy of the
// collator, reusing the names it already holds.
std::vector<const domain::Object*> SortedByName(const std::list<const domain::Object*>& objects);
std::vector<const domain::Object*> SortedByName(
    const std::vector<const domain::Object*>& objects, const Collator& collator);

} // namespace hl::gui
