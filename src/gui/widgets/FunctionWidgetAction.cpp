/*
 * Passes each request for a widget to the stored function, which must be set before the first
 * request.
 */
#include "gui/widgets/FunctionWidgetAction.h"

#include "utils/Exception.h"

namespace hl::gui {

FunctionWidgetAction::FunctionWidgetAction(QObject* parent, WidgetFunction function)
    : QWidgetAction(parent)
    , m_function(std::move(function))
{
}

QWidget* FunctionWidgetAction::createWidget(QWidget* parent)
{
    HL_ASSERT(m_function);
    return m_function(parent);
}

} // namespace hl::gui
