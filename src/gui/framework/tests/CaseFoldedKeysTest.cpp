#include "gui/framework/CaseFoldedKeys.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace hl::gui {
namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

QString Units(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units) {
        text.append(QChar(unit));
    }
    return text;
}

// Texts where folding one unit at a time, the sharp s that does not fold to
// two letters, letters whose folds lie apart, surrogate pairs and lone
// surrogates, and the characters between the cases in ASCII decide the
// order; some are prefixes of others, some longer than a word.
std::vector<QString> TrickyTexts()
{
    return {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("ab"),
        QStringLiteral("aB"),
        QStringLiteral("Z"),
        QStringLiteral("_"),
        QStringLiteral("["),
        QStringLiteral("`"),
        QStringLiteral("{"),
        QStringLiteral("Task 10"),
        QStringLiteral("task 9"),
        QStringLiteral("TASK 9 and a long tail of text"),
        QStringLiteral("task 9 and a long tail of text!"),
        QStringLiteral("ss"),
        QStringLiteral("SS"),
        QString::fromUtf8("\xc3\x9f"), // sharp s
        QString::fromUtf8("\xe1\xba\x9e"), // capital sharp s
        QString::fromUtf8("\xc4\xb0"), // capital I with dot
        QString::fromUtf8("\xc4\xb1"), // dotless i
        QStringLiteral("i"),
        QStringLiteral("I"),
        QString::fromUtf8("\xce\xa3"), // capital sigma
        QString::fromUtf8("\xcf\x83"), // sigma
        QString::fromUtf8("\xcf\x82"), // final sigma
        QString::fromUtf8("\xe2\x84\xaa"), // Kelvin sign
        QStringLiteral("k"),
        QString::fromUtf8("\xe2\x84\xab"), // Angstrom sign
        QString::fromUtf8("\xc3\x85"), // capital A with ring
        QString::fromUtf8("\xc3\xa5"), // a with ring
        QString::fromUtf8("\xef\xac\x81"), // fi ligature
        QStringLiteral("fi"),
        QString::fromUtf8("\xc3\xa4nd"),
        QString::fromUtf8("\xc3\x84nd"),
        Units({0x7F}),
        Units({0x80}),
        Units({0x7FF}),
        Units({0x800}),
        Units({0xFFFF}),
        Units({0xD801, 0xDC00}), // Deseret capital long I
        Units({0xD801, 0xDC28}), // its small letter
        Units({0xD801, 0xDC00, 0x41}),
        Units({0xD801}),
        Units({0xDC00}),
        Units({0xD801, 0x41}),
        Units({0xDC28, 0xD801}),
        Units({0xE000}),
        Units({0x41, 0x00, 0x42}),
    };
}

// Keys added one by one, and the same keys made in pieces (one of them
// empty) and appended one after another.
TEST(CaseFoldedKeysTest, KeysCompareAsQStringIgnoringCase)
{
    const std::vector<QString> texts = TrickyTexts();
    CaseFoldedKeys whole;
    whole.Reserve(texts.size());
    for (const QString& text : texts) {
        whole.Add(text);
    }
    const std::vector<std::size_t> cuts {0, 5, 5, 20, texts.size()};
    CaseFoldedKeys appended;
    for (std::size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
        CaseFoldedKeys keys;
        for (std::size_t i = cuts[piece]; i < cuts[piece + 1]; ++i) {
            keys.Add(texts[i]);
        }
        appended.Append(keys);
    }
    for (const CaseFoldedKeys* keys : {&whole, &appended}) {
        SCOPED_TRACE(keys == &whole ? "added" : "appended");
        ASSERT_EQ(keys->GetCount(), texts.size());
        for (std::size_t a = 0; a < texts.size(); ++a) {
            for (std::size_t b = 0; b < texts.size(); ++b) {
                SCOPED_TRACE(texts[a].toStdString() + " | " + texts[b].toStdString());
                EXPECT_EQ(Sign(keys->Compare(a, b)), Sign(texts[a].compare(texts[b], Qt::CaseInsensitive)));
                EXPECT_EQ(keys->IsLess(a, b), texts[a].compare(texts[b], Qt::CaseInsensitive) < 0);
            }
        }
    }
}

TEST(CaseFoldedKeysTest, NoneOrdersBeforeEveryTextAndEqualsNone)
{
    const std::vector<QString> texts = TrickyTexts();
    CaseFoldedKeys keys;
    keys.AddNone();
    for (const QString& text : texts) {
        keys.Add(text);
    }
    keys.AddNone();
    const std::size_t last = keys.GetCount() - 1;
    EXPECT_EQ(keys.Compare(0, last), 0);
    for (std::size_t i = 1; i < last; ++i) {
        EXPECT_LT(keys.Compare(0, i), 0);
        EXPECT_GT(keys.Compare(i, last), 0);
    }
}

} // namespace
} // namespace hl::gui
