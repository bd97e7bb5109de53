/*
 * Builds one rich-text editor per header position, fills it from the print settings, and writes
 * each text change back through EditPrintSettings before emitting Changed. The type given at
 * construction picks the band for both reading and writing, so the same code serves either band.
 * Each editor gets its text before its signal is connected, so opening the tab records no undo
 * step.
 */
#include "gui/dialogs/PrintHeaderTab.h"

#include "gui/dialogs/PrintSettingsEdit.h"
#include "gui/widgets/TextEdit.h"

#include <QHBoxLayout>
#include <QTabWidget>

#include <boost/uuid/nil_generator.hpp>

namespace hl::gui {

PrintHeaderTab::PrintHeaderTab(
    presentation::PrintSettings& settings, presentation::PrintSettings::HeaderType type, QWidget* parent)
    : QWidget(parent)
{
    using presentation::PrintSettings;
    auto* layout = new QHBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);
    const std::pair<PrintSettings::HeaderPosition, const char*> positions[] = {
        {PrintSettings::Left, QT_TR_NOOP("Left")},
        {PrintSettings::Center, QT_TR_NOOP("Center")},
        {PrintSettings::Right, QT_TR_NOOP("Right")},
    };
    for (const auto& [position, title] : positions) {
        // The nil class offers the page and document fields.
        auto* editor = new TextEdit(QString::fromStdString(settings.GetHeader(type, position)), TextEdit::RichText,
            boost::uuids::nil_uuid(), tabs);
        tabs->addTab(editor, tr(title));
        m_editors[position] = editor;
        // The settings are captured by reference and must outlive the tab; the position is copied
        // because the loop's binding is gone when the signal fires.
        connect(editor, &TextEdit::TextChanged, this, [this, &settings, type, position = position, editor] {
            // The footer's steps carry the same description.
            EditPrintSettings(tr("Change page header"),
                [&] { settings.SetHeader(type, position, editor->GetText().toStdString()); });
            Q_EMIT Changed();
        });
    }
}

TextEdit* PrintHeaderTab::GetEditor(presentation::PrintSettings::HeaderPosition position) const
{
    // The position is used directly as the array index, so it must be one of the three filled by
    // the constructor.
    return m_editors[position];
}

} // namespace hl::gui
