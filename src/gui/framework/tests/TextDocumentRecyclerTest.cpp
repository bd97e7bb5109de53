/*
 * Checks that parsed rich text documents can be handed back and taken again by their text, but
 * only while a scope on the recycler is alive. Documents go in through Offer, which takes
 * ownership, and come out through Take, which gives ownership back or null. The tests follow a
 * document's life from outside with a QPointer, which turns null when the document is destroyed,
 * and its identity by its raw address. The last test also changes the application font between
 * offer and take.
 */
#include "gui/framework/TextDocumentRecycler.h"

#include "ShellTestApplication.h"

#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using hl::gui::TextDocumentRecycler;

// The html is passed again as the key of Offer by the callers, so the key and the content of a
// document agree.
std::unique_ptr<QTextDocument> Parse(const QString& html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    return document;
}

TEST(TextDocumentRecyclerTest, KeepsOfferedDocumentsOnlyWhileAScopeLives)
{
    TextDocumentRecycler recycler;
    auto outside = Parse(QStringLiteral("<b>a</b>"));
    // Watches the document without owning it, as ownership moves into the recycler on the next
    // line.
    const QPointer<QTextDocument> dropped(outside.get());
    recycler.Offer(QStringLiteral("<b>a</b>"), std::move(outside));
    EXPECT_TRUE(dropped.isNull()) << "outside a rebuild a document goes at once";
    EXPECT_EQ(recycler.Take(QStringLiteral("<b>a</b>")), nullptr);

    QPointer<QTextDocument> left;
    {
        const TextDocumentRecycler::Scope outer(recycler);
        auto first = Parse(QStringLiteral("<b>a</b>"));
        auto second = Parse(QStringLiteral("<b>a</b>"));
        // Ownership is moved away below, so the addresses are noted first to recognise the two
        // documents when they come back.
        QTextDocument* firstAddress = first.get();
        QTextDocument* secondAddress = second.get();
        {
            // A nested scope does not end the outer one's keeping.
            const TextDocumentRecycler::Scope inner(recycler);
            recycler.Offer(QStringLiteral("<b>a</b>"), std::move(first));
        }
        recycler.Offer(QStringLiteral("<b>a</b>"), std::move(second));
        auto other = Parse(QStringLiteral("<i>b</i>"));
        left = other.get();
        recycler.Offer(QStringLiteral("<i>b</i>"), std::move(other));

        EXPECT_EQ(recycler.Take(QStringLiteral("<b>c</b>")), nullptr) << "only the same text";
        const std::unique_ptr<QTextDocument> taken = recycler.Take(QStringLiteral("<b>a</b>"));
        const std::unique_ptr<QTextDocument> again = recycler.Take(QStringLiteral("<b>a</b>"));
        ASSERT_NE(taken, nullptr);
        ASSERT_NE(again, nullptr);
        // Two documents of equal text may come back in either order, but they must be the two
        // offered, not new ones.
        EXPECT_TRUE((taken.get() == firstAddress && again.get() == secondAddress)
            || (taken.get() == secondAddress && again.get() == firstAddress));
        EXPECT_EQ(recycler.Take(QStringLiteral("<b>a</b>")), nullptr) << "each document is handed out once";
        EXPECT_FALSE(left.isNull());
    }
    EXPECT_TRUE(left.isNull()) << "what no box took goes with the scope";
}

// Each rebuild hands out only what it was offered itself: texts kept from
// one rebuild to the next keep no documents.
TEST(TextDocumentRecyclerTest, ARebuildTakesOnlyWhatItWasOffered)
{
    TextDocumentRecycler recycler;
    const QString text = QStringLiteral("<b>a</b>");
    std::vector<QPointer<QTextDocument>> first;
    {
        const TextDocumentRecycler::Scope scope(recycler);
        // Forty documents share one text. Take below removes one, and that one dies at once
        // because its pointer is a temporary; the other 39 are left to the scope, so afterwards
        // all forty pointers must be null.
        for (int count = 0; count < 40; ++count) {
            auto document = Parse(text);
            first.emplace_back(document.get());
            recycler.Offer(text, std::move(document));
        }
        recycler.Offer(QStringLiteral("<i>b</i>"), Parse(QStringLiteral("<i>b</i>")));
        EXPECT_NE(recycler.Take(text), nullptr);
    }
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](const auto& document) { return document.isNull(); }))
        << "what no box took went with the scope";
    EXPECT_EQ(recycler.Take(text), nullptr) << "nothing between rebuilds";
    // Two rounds, so that the second one follows a scope in which the same text was both offered
    // and taken. Each round first asks for what it has not offered yet and must get null.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        const TextDocumentRecycler::Scope scope(recycler);
        EXPECT_EQ(recycler.Take(text), nullptr) << "nothing of the rebuild before";
        EXPECT_EQ(recycler.Take(QStringLiteral("<i>b</i>")), nullptr);
        auto document = Parse(text);
        QTextDocument* address = document.get();
        recycler.Offer(text, std::move(document));
        const std::unique_ptr<QTextDocument> taken = recycler.Take(text);
        EXPECT_EQ(taken.get(), address);
        EXPECT_EQ(recycler.Take(text), nullptr);
    }
}

TEST(TextDocumentRecyclerTest, ADocumentOfAnotherApplicationFontIsNotTaken)
{
    // The application font lives in the application object.
    hl::gui::test::EnsureShellTestApplication();
    TextDocumentRecycler recycler;
    const TextDocumentRecycler::Scope scope(recycler);
    // Offered under the old font; the lookup below uses the same text, so the changed font is the
    // one reason for it to fail.
    recycler.Offer(QStringLiteral("text"), Parse(QStringLiteral("text")));
    const QFont previous = QGuiApplication::font();
    QFont larger = previous;
    larger.setPointSizeF(previous.pointSizeF() + 3.0);
    QGuiApplication::setFont(larger);
    const std::unique_ptr<QTextDocument> taken = recycler.Take(QStringLiteral("text"));
    // The font is global to the process, so it is put back before the check and later tests see
    // the one they expect.
    QGuiApplication::setFont(previous);
    EXPECT_EQ(taken, nullptr) << "a new document takes the new font";
}

} // namespace
