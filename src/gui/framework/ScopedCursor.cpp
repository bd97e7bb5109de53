/*
 * Keeps the living objects in m_instances, oldest first, so that Qt holds at most one override
 * cursor at a time. A new object takes the previous one's cursor off before setting its own, and
 * the end of the newest puts the one below back.
 */
#include "gui/framework/ScopedCursor.h"

#include "utils/Exception.h"

#include <QApplication>

#include <algorithm>

namespace hl::gui {

std::vector<ScopedCursor*> ScopedCursor::m_instances;

ScopedCursor::ScopedCursor(std::unique_ptr<QCursor> cursor)
    : m_cursor(std::move(cursor))
{
    if (!m_instances.empty()) {
        m_instances.back()->Unset();
    }
    Set();
    m_instances.push_back(this);
}

ScopedCursor::ScopedCursor(const QCursor& cursor)
    : ScopedCursor(std::make_unique<QCursor>(cursor))
{
}

ScopedCursor::~ScopedCursor()
{
    const auto it = std::find(m_instances.begin(), m_instances.end(), this);
    try {
        HL_ASSERT(it != m_instances.end());
        // An older entry that ends early is only removed: its cursor was already taken off when a
        // newer one came, so the cursor shown must not change.
        const bool current = std::next(it) == m_instances.end();
        m_instances.erase(it);
        if (current) {
            Unset();
            if (!m_instances.empty()) {
                m_instances.back()->Set();
            }
        }
    } catch (const std::exception&) {
        // Already logged where it was thrown; a destructor lets nothing out.
    }
}

void ScopedCursor::Set()
{
    HL_ASSERT(!QApplication::overrideCursor());
    // Without a cursor nothing is set, which leaves the normal one visible; Unset makes the same
    // test to stay balanced.
    if (m_cursor) {
        QApplication::setOverrideCursor(*m_cursor);
    }
}

void ScopedCursor::Unset()
{
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
    }
    HL_ASSERT(!QApplication::overrideCursor());
}

WaitCursor::WaitCursor(bool withoutCursor)
    : ScopedCursor(withoutCursor ? nullptr : std::make_unique<QCursor>(Qt::WaitCursor))
{
}

} // namespace hl::gui
