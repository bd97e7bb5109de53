/*
 * Builds the about box and times how long the mouse button is held on its logo. An event filter on
 * the logo stores the time of a press and compares it with the time of the release. The clock, the
 * fallback timer and the press time are statics shared by all about boxes, with no locking, so
 * they belong to the GUI thread.
 */
#include "gui/dialogs/AboutDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Exception.h"
#include "gui/widgets/LinkLabel.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace hl::gui {

namespace {

// Holds an empty function until SetClock is called, and an empty one makes Now fall back to its
// own timer.
AboutDialog::Clock& InstalledClock()
{
    static AboutDialog::Clock clock;
    return clock;
}

// The fallback timer starts with the first call, which therefore gives about 0. Only the
// difference of two readings from the same clock has a meaning.
std::int64_t Now()
{
    if (const AboutDialog::Clock& clock = InstalledClock()) {
        return clock();
    }
    static QElapsedTimer steady;
    if (!steady.isValid()) {
        steady.start();
    }
    return steady.elapsed();
}

// Shared by every about box: a release always reaches the widget that got
// the press, so one press time is enough.
std::int64_t& PressTime()
{
    static std::int64_t pressed = 0;
    return pressed;
}

QString DataFileAddress(const QString& fileName)
{
    return QUrl::fromLocalFile(GetDataPath(fileName)).toString();
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : DialogBase<QDialog>(tr("About"), parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    auto* layout = new QVBoxLayout(this);

    m_logo = new QLabel(this);
    m_logo->setPixmap(QPixmap(QStringLiteral(":/resources/bitmaps/logo.png")));
    // Without the filter, mouse events on the label would not reach eventFilter.
    m_logo->installEventFilter(this);
    layout->addWidget(m_logo);

    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    const QString notice =
        tr("Copyright (c) 2009-%1 Quorvane. All rights reserved.\n"
           "This program is protected by copyright law and international treaties. Unauthorized reproduction or "
           "distribution of this program, or any portion of it, may result in severe civil and criminal "
           "penalties.")
            .arg(QDate::currentDate().year());
    // The icon sets' licences ask for their authors to be named.
    const QString iconCredits =
        tr("Icons: Silk icon set 1.3 by Mark James, http://www.famfamfam.com/lab/icons/silk/, "
           "licensed under the Creative Commons Attribution 2.5 License "
           "(https://creativecommons.org/licenses/by/2.5/).\n"
           "Large icons: Tango Desktop Project, http://tango.freedesktop.org/, released into the public domain; "
           "and the GNOME Project's Adwaita icon theme, licensed under the Creative Commons Attribution-Share "
           "Alike 3.0 License (https://creativecommons.org/licenses/by-sa/3.0/).");
    // The arg call with several strings fills all places in one pass, so a percent sign inside the
    // name or the notice is not taken for a placeholder.
    text->setPlainText(QStringLiteral("%1\n%2\n%3\n\n%4\n\n%5\n")
                           .arg(QGuiApplication::applicationDisplayName(),
                               tr("Version: %1").arg(QCoreApplication::applicationVersion()),
                               tr("Qt: %1").arg(QString::fromLatin1(qVersion())), notice, iconCredits));
    layout->addWidget(text);

    layout->addWidget(MakeLinkLabel(tr("License"), DataFileAddress(QStringLiteral("license.rtf")), this));
    layout->addWidget(MakeLinkLabel(tr("Credits"), DataFileAddress(QStringLiteral("credits.txt")), this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

bool AboutDialog::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_logo) {
        // Times are whole milliseconds: a release after 9999 does nothing, one after 10000 throws.
        // Events that do not throw go on to the base class, so the label still gets them.
        if (event->type() == QEvent::MouseButtonPress) {
            PressTime() = Now();
        } else if (event->type() == QEvent::MouseButtonRelease && Now() - PressTime() > 9999) {
            // A deliberate failure that exercises the error reporting: the
            // event dispatch logs it and shows it while the dialog stays.
            throw Exception(QStringLiteral("timer.elapsed() < 10000"));
        }
    }
    return QDialog::eventFilter(object, event);
}

AboutDialog::Clock AboutDialog::SetClock(Clock clock)
{
    // Handing back the old clock lets a caller put it in place again when done.
    return std::exchange(InstalledClock(), std::move(clock));
}

} // namespace hl::gui
