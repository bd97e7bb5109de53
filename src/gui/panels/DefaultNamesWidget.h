#pragma once

#include "gui/panels/KernelWidgetBase.h"

#include <vector>

namespace hl::domain {
class Project;
}

namespace hl::gui {

class ObjectTextEdit;

// The name templates that new objects of six kinds get: any object, tasks,
// intersections, hauls, dependencies and baselines. Each editor stores its
// template as an undo step of its own.
class DefaultNamesWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    explicit DefaultNamesWidget(domain::Project& project, QWidget* parent = nullptr);

    // Each editor shows its template as the project holds it now.
    void Update() override;

    // In the order of the rows; null where the project holds no text.
    const std::vector<ObjectTextEdit*>& GetEditors() const { return m_editors; }

private:
    std::vector<ObjectTextEdit*> m_editors;
};

} // namespace hl::gui
