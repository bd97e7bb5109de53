#pragma once

// What the tests of the value texts, conversions and painting helpers share:
// a gui application for fonts and painting, and a fixed default locale.

#include "ShellTestApplication.h"

#include <QLocale>

#include <memory>

namespace hl::gui::test {

// The process's application, made on first use when no test made one.
inline void EnsureGuiApplication()
{
    EnsureShellTestApplication();
}

// Sets the default locale for the scope and restores the former one.
class DefaultLocaleScope {
public:
    explicit DefaultLocaleScope(const QLocale& locale)
        : m_previous(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~DefaultLocaleScope() { QLocale::setDefault(m_previous); }
    DefaultLocaleScope(const DefaultLocaleScope&) = delete;
    DefaultLocaleScope& operator=(const DefaultLocaleScope&) = delete;

private:
    QLocale m_previous;
};

inline QLocale EnglishLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QLocale GermanLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

} // namespace hl::gui::test
