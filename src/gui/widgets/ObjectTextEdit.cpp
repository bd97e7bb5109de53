#include "gui/widgets/ObjectTextEdit.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyValue.h"
#include "gui/framework/Transaction.h"

#include "domain/Object.h"

#include <QCoreApplication>

#include <string>

namespace hl::gui {

namespace {

// Restores the flag's value when it goes, also when an exception passes.
class ReloadingFlag {
public:
    explicit ReloadingFlag(bool& flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        m_flag = true;
    }
    ~ReloadingFlag() { m_flag = m_previous; }
    ReloadingFlag(const ReloadingFlag&) = delete;
    ReloadingFlag& operator=(const ReloadingFlag&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

ObjectTextEdit::ObjectTextEdit(domain::Object& object, const QString& propertyName, const QString& text, Type type,
    const boost::uuids::uuid& classId, QWidget* parent)
    : TextEdit(type, classId, parent)
    , m_propertyName(propertyName)
{
    // The text shown first is the property's own: it is not written back.
    SetText(text);
    m_object = &object;
}

void ObjectTextEdit::Reload()
{
    const ReloadingFlag reloading(m_reloading);
    const std::any value = m_object ? GetPropertyValue(*m_object, m_propertyName) : std::any();
    const auto* text = std::any_cast<std::string>(&value);
    SetText(text ? QString::fromStdString(*text) : QString());
}

void ObjectTextEdit::OnTextChanged()
{
    if (m_reloading || !m_object) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_object->SetProperty(m_propertyName.toStdString(), GetText().toStdString());
    transaction->Commit(
        QCoreApplication::translate("hl::gui::ObjectTextEdit", "Changed: %1").arg(GetPropertyDisplayName(m_propertyName)));
}

ObjectTextEdit* MakeObjectTextEdit(domain::Object& object, const QString& propertyName, TextEdit::Type type,
    const boost::uuids::uuid& classId, QWidget* parent)
{
    const std::any value = GetPropertyValue(object, propertyName);
    const auto* text = std::any_cast<std::string>(&value);
    if (!text) {
        return nullptr;
    }
    return new ObjectTextEdit(object, propertyName, QString::fromStdString(*text), type, classId, parent);
}

} // namespace hl::gui
