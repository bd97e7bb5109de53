#pragma once

#include <QCursor>

#include <memory>
#include <vector>

namespace hl::gui {

// An entry in the program's stack of override cursors, for the lifetime of
// the object. The newest entry decides: its cursor, or the normal cursor when
// it holds none. Nothing else may set override cursors meanwhile.
class ScopedCursor {
public:
    explicit ScopedCursor(std::unique_ptr<QCursor> cursor);
    explicit ScopedCursor(const QCursor& cursor);
    virtual ~ScopedCursor();

    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

    void Set();
    void Unset();

private:
    std::unique_ptr<QCursor> m_cursor;

    static std::vector<ScopedCursor*> m_instances;
};

// The busy cursor; constructed with true, the normal cursor (a dialog shown
// during a long command).
class WaitCursor : public ScopedCursor {
public:
    explicit WaitCursor(bool withoutCursor = false);
};

} // namespace hl::gui
