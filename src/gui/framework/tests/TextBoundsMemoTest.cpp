// Bounds remembered for texts must be those laid out afresh, and a text in
// another font, with other flags or limits is laid out anew.

#include "ShellTestApplication.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/framework/TextBoundsMemo.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace {

using hl::gui::GetTextBoundingRect;
using hl::gui::TextBoundsMemo;

TEST(TextBoundsMemoTest, GivesTheBoundsOfEachTextFontFlagsAndLimits)
{
    // Fonts are measured against the application's font database.
    hl::gui::test::EnsureShellTestApplication();
    QFont bold;
    bold.setBold(true);
    QFont large;
    large.setPointSize(large.pointSize() + 6);
    const struct {
        const char* what;
        QString text;
        QFont font;
        int flags;
        int width;
    } cases[] = {
        {"one line", QStringLiteral("1,200 m3, 350 m"), QFont(), Qt::AlignCenter, 32767},
        {"the same in bold", QStringLiteral("1,200 m3, 350 m"), bold, Qt::AlignCenter, 32767},
        {"the same larger", QStringLiteral("1,200 m3, 350 m"), large, Qt::AlignCenter, 32767},
        {"the same wrapped narrow", QStringLiteral("1,200 m3, 350 m"), QFont(), Qt::AlignCenter | Qt::TextWordWrap,
            40},
        {"two lines", QStringLiteral("1,200 m3, 350 m\n80 t"), QFont(), Qt::AlignCenter, 32767},
        {"none", QString(), QFont(), Qt::AlignCenter, 32767},
    };
    TextBoundsMemo memo;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& entry : cases) {
            EXPECT_EQ(memo.Get(entry.text, entry.font, entry.flags, entry.width, 32767),
                GetTextBoundingRect(entry.text, entry.font, entry.flags, entry.width, 32767))
                << entry.what << (pass ? ", remembered" : "");
        }
    }
}

} // namespace
