/*
 * Builds a form with one single-line editor for each default name property of the project. The
 * constructor walks a table of label, property name and class id, and Update later reloads the
 * same editors in place rather than making new ones.
 */
#include "gui/panels/DefaultNamesWidget.h"

#include "gui/widgets/ObjectTextEdit.h"

#include "domain/Baseline.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QFormLayout>

namespace hl::gui {

// The property strings are the keys by which the editors find their values, so they must match the
// project's property names exactly.
DefaultNamesWidget::DefaultNamesWidget(domain::Project& project, QWidget* parent)
    : KernelWidgetBase(parent)
{
    struct Row {
        const char* label;
        const char* property;
        const boost::uuids::uuid& classId;
    };
    // The labels are shown as written: they name the kinds of objects.
    const Row rows[] = {
        {"Objects:", "defaultObjectName", domain::Object::ClassId()},
        {"Tasks:", "defaultTaskName", domain::Task::ClassId()},
        {"Intersections:", "defaultIntersectionName", domain::Intersection::ClassId()},
        {"Hauls:", "defaultHaulName", domain::Haul::ClassId()},
        {"Dependencies:", "defaultDependencyName", domain::Dependency::ClassId()},
        {"Baselines:", "defaultBaselineName", domain::Baseline::ClassId()},
    };
    auto* layout = new QFormLayout(this);
    for (const Row& row : rows) {
        ObjectTextEdit* editor = MakeObjectTextEdit(
            project, QString::fromLatin1(row.property), TextEdit::SingleLine, row.classId, this);
        // Null editors are stored too, so that an index into m_editors remains the index of its
        // row; Update has to skip them.
        m_editors.push_back(editor);
        if (editor) {
            layout->addRow(QString::fromLatin1(row.label), editor);
        }
    }
}

void DefaultNamesWidget::Update()
{
    for (ObjectTextEdit* editor : m_editors) {
        if (editor) {
            editor->Reload();
        }
    }
}

} // namespace hl::gui
