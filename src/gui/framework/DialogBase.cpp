/*
 * Gives QDialog and QWizard classes a common base that remembers each dialog's geometry, triggers
 * the help action and gathers update requests. Geometry is saved on hiding and restored on showing
 * under a key made from the class name, and updates pass through a single-shot timer to Update.
 */
#include "gui/framework/DialogBase.h"

#include "gui/framework/ActionManager.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>
#include <QWhatsThis>

#include <boost/core/demangle.hpp>

#include <typeinfo>

namespace hl::gui {

namespace {

QString MakeDialogGeometryKey(const QString& dialogId)
{
    return QStringLiteral("%1/geometry").arg(dialogId);
}

} // namespace

template <class T>
DialogBase<T>::DialogBase(const QString& title, QWidget* parent)
    : T(parent, Qt::WindowFlags())
{
    this->setWindowTitle(title);
    this->setSizeGripEnabled(true);
    this->setWindowFlags(this->windowFlags() | Qt::WindowMaximizeButtonHint);
    if constexpr (std::is_base_of_v<QWizard, T>) {
        this->setWizardStyle(QWizard::ModernStyle);
    }
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    QObject::connect(m_updateTimer, &QTimer::timeout, this, [this] { Update(); });
}

template <class T>
void DialogBase<T>::ScheduleUpdate()
{
    // Starting a running timer restarts it, so several requests in a row lead to one Update once
    // control returns to the event loop.
    m_updateTimer->start(0);
}

template <class T>
QString DialogBase<T>::GetDialogId() const
{
    // typeid gives the most derived class, so a name like hl::gui::TaskDialog is cut to TaskDialog
    // after the last colon. Renaming a class therefore loses its stored geometry.
    const std::string name = boost::core::demangle(typeid(*this).name());
    const std::string::size_type colon = name.rfind(':');
    return QString::fromStdString(colon == std::string::npos ? name : name.substr(colon + 1));
}

template <class T>
bool DialogBase<T>::event(QEvent* event)
{
    const bool help = event->type() == QEvent::EnterWhatsThisMode
        || (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents));
    if (!help) {
        return T::event(event);
    }
    if (QAction* action = ActionManager::GetInstance().GetAction(QStringLiteral("Help"))) {
        action->trigger();
    }
    QWhatsThis::leaveWhatsThisMode();
    event->accept();
    return true;
}

template <class T>
void DialogBase<T>::showEvent(QShowEvent* event)
{
    // Only the first showing shrinks the dialog to its content; stored geometry, if there is any,
    // then replaces that size.
    if (!m_shown) {
        m_shown = true;
        this->resize(0, 0);
        this->adjustSize();
    }
    const QVariant geometry = QSettings().value(MakeDialogGeometryKey(GetDialogId()));
    if (geometry.isValid()) {
        this->restoreGeometry(geometry.toByteArray());
    }
    T::showEvent(event);
}

template <class T>
void DialogBase<T>::hideEvent(QHideEvent* event)
{
    QSettings().setValue(MakeDialogGeometryKey(GetDialogId()), this->saveGeometry());
    T::hideEvent(event);
}

// The member templates are defined in this source file, so another base class needs its own
// instantiation here to link.
template class DialogBase<QDialog>;
template class DialogBase<QWizard>;

} // namespace hl::gui
