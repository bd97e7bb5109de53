#pragma once

#include <QWidgetAction>

#include <functional>

namespace hl::gui {

// A widget action whose widgets are made by a function: every tool bar that
// shows the action gets a widget of its own, made for that tool bar.
class FunctionWidgetAction : public QWidgetAction {
    Q_OBJECT

public:
    using WidgetFunction = std::function<QWidget*(QWidget* parent)>;

    explicit FunctionWidgetAction(QObject* parent, WidgetFunction function = {});

    void SetWidgetFunction(WidgetFunction function) { m_function = std::move(function); }

protected:
    // Fails "m_function" while no function is set.
    QWidget* createWidget(QWidget* parent) override;

private:
    WidgetFunction m_function;
};

} // namespace hl::gui
