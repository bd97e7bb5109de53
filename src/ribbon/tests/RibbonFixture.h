#pragma once

#include "ribbon/LabeledWidget.h"
#include "ribbon/RibbonGroup.h"
#include "ribbon/RibbonGroupGridLayout.h"
#include "ribbon/ToolButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hl::ribbon::testing {

// An icon drawn in `color`; it offers a 32 x 32 pixmap only when `large`.
inline QIcon MakeRibbonIcon(const QColor& color, bool large)
{
    QIcon icon;
    for (int side : large ? std::vector<int>{16, 32} : std::vector<int>{16}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setBrush(color);
        painter.setPen(color.darker());
        painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 6.0, side / 6.0);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Lets the event loop run the layout requests that are due.
inline void RunRibbonEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// Runs `action` and expects the runtime error that names `condition`.
inline void ExpectRibbonInvariant(const std::function<void()>& action, const std::string& condition)
{
    try {
        action();
        ADD_FAILURE() << "no failure, expected \"" << condition << "\"";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(condition));
    }
}

// Saves `image` as test-artifacts/<name>.png under the working folder.
inline void SaveRibbonScreenshot(const QImage& image, const QString& name)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("test-artifacts")));
    const QString path = QStringLiteral("test-artifacts/%1.png").arg(name);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// Adds to `group` the items that `kinds` spells: 'L' a large button, 's' a
// small button, 'W' a labelled combo box. Names are the kind and the index.
inline std::vector<QWidget*> AddRibbonItems(RibbonGroup& group, const std::string& kinds)
{
    std::vector<QWidget*> widgets;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const QString name = QStringLiteral("%1%2").arg(QChar::fromLatin1(kinds[index])).arg(index);
        if (kinds[index] == 'W') {
            auto* combo = new QComboBox;
            combo->addItem(QStringLiteral("Value ") + name);
            group.AddLabeledWidget(MakeRibbonIcon(Qt::darkGreen, false), name + QStringLiteral(":"), combo, -1);
            widgets.push_back(combo->parentWidget());
        } else {
            auto* action = new QAction(MakeRibbonIcon(Qt::darkBlue, kinds[index] == 'L'), name, &group);
            widgets.push_back(group.AddAction(action, -1));
        }
    }
    return widgets;
}

} // namespace hl::ribbon::testing
