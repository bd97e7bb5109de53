/*
 * Compares texts with a QCollator and objects by their names, going on to ids when the names tie.
 * Names are cached by object pointer, so a collator does not notice a rename and must not be asked
 * about a pointer whose object has been replaced. Copying a collator copies the cached names too.
 */
#include "gui/framework/Collator.h"

#include "domain/Object.h"
#include "utils/Exception.h"
#include "utils/StringConversion.h"

#include <algorithm>
#include <cstring>

namespace hl::gui {

Collator::Collator()
    : m_collator(QLocale())
{
    // With numeric mode "Pier 9" comes before "Pier 10". These settings reach only the text
    // overloads; objects are compared with utils::NaturalCompare.
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

const std::string& Collator::GetName(const domain::Object* object) const
{
    auto found = m_names.find(object);
    if (found == m_names.end()) {
        found = m_names.emplace(object, object->GetName()).first;
    }
    return found->second;
}

int Collator::Compare(const domain::Object* a, const domain::Object* b) const
{
    HL_ASSERT(a && b);
    if (a == b) {
        return 0;
    }
    // The second GetName may insert into the map and rehash it, but references to elements of an
    // unordered_map survive that, so the first name stays valid.
    return CompareNamed(*a, GetName(a), *b, GetName(b));
}

int Collator::CompareNamed(
    const domain::Object& a, const std::string& aName, const domain::Object& b, const std::string& bName)
{
    if (&a == &b) {
        return 0;
    }
    const int byName = utils::NaturalCompare(aName, bName, true);
    if (byName != 0) {
        return byName;
    }
    if (a.GetClassId() == b.GetClassId() && a.id() != b.id()) {
        return a.id() < b.id() ? -1 : 1;
    }
    const boost::uuids::uuid ua = a.GetObjectId();
    const boost::uuids::uuid ub = b.GetObjectId();
    const int byUuid = std::memcmp(ua.data, ub.data, 16);
    if (byUuid == 0) {
        // Two objects under one id cannot both be live.
        HL_THROW_MESSAGE("false");
    }
    return byUuid;
}

int Collator::Compare(const std::string& a, const std::string& b) const
{
    return m_collator.compare(QString::fromStdString(a), QString::fromStdString(b));
}

int Collator::Compare(const QString& a, const QString& b) const
{
    return m_collator.compare(a, b);
}

int CompareNaturally(const QString& a, const QString& b)
{
    // One collator for as long as the default locale stays (gui thread only).
    static QLocale locale;
    static Collator collator;
    // A collator keeps the locale it was made with, so a changed default takes effect only through
    // a new one. The remembered locale is replaced too, or each later call would build a collator
    // again.
    if (QLocale() != locale) {
        locale = QLocale();
        collator = Collator();
    }
    return collator.Compare(a, b);
}

std::vector<const domain::Object*> SortedByName(const std::list<const domain::Object*>& objects)
{
    return SortedByName(std::vector<const domain::Object*>(objects.begin(), objects.end()), Collator());
}

std::vector<const domain::Object*> SortedByName(
    const std::vector<const domain::Object*>& objects, const Collator& collator)
{
    // Names read during the sort go into this copy and not into the caller's cache. The lambda
    // holds it by reference because std::sort may copy its comparator, which would otherwise copy
    // the whole name map.
    const Collator sorter(collator);
    std::vector<const domain::Object*> sorted(objects);
    std::sort(sorted.begin(), sorted.end(),
        [&sorter](const domain::Object* a, const domain::Object* b) { return sorter.Compare(a, b) < 0; });
    return sorted;
}

} // namespace hl::gui
