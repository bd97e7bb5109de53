/*
 * Opens PDF documents from bytes in memory and checks the pictures drawn from them, for files that
 * cannot be read as well as for good pages. Failures are compared with a whole expected error
 * image, good pages by sampling pixels whose colour is known from the test page. Both ways of
 * drawing are covered: RenderPage fits the page to a size in pixels, and Render draws a part of
 * the page through a transform. Pages count from 1.
 */
#include "GraphicalViewTestSupport.h"
#include "MapTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ErrorImage.h"
#include "gui/rendering/PdfDocument.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace hl::gui::test {
namespace {

class PdfDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureShellTestApplication(); }

    // Callers pass temporary byte arrays that are gone once the statement ends, so the tests count
    // on the document keeping what it needs from them.
    static std::unique_ptr<PdfDocument> Open(const QByteArray& bytes, unsigned page, const QString& password = {})
    {
        return std::make_unique<PdfDocument>(bytes.constData(), static_cast<std::size_t>(bytes.size()), page, password);
    }
};

// A PDF whose content is encrypted for a user password it does not tell.
QByteArray MakeEncryptedPdf()
{
    // The trailer's /Encrypt entry points to object 4, which is what makes the single page depend
    // on a password.
    return "%PDF-1.4\n"
           "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj\n"
           "4 0 obj << /Filter /Standard /V 1 /R 2 /Length 40 /P -4 "
           "/O <0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef> "
           "/U <fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210> >> endobj\n"
           "trailer << /Root 1 0 R /Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff>"
           "<00112233445566778899aabbccddeeff>] /Size 5 >>\n"
           "%%EOF\n";
}

TEST_F(PdfDocumentTest, UnreadableFilesAndPagesDrawTheirErrorPicture)
{
    // Each case pairs an input with the message its picture must carry. Page 2 of a one-page file
    // and page 0 lie on either side of the valid range and share one message.
    const struct {
        const char* name;
        QByteArray bytes;
        unsigned page;
        const char* text;
    } cases[] = {
        {"wrong password", MakeEncryptedPdf(), 1, "Password required or incorrect password."},
        {"missing page", MakePdfBytes(300, 200, "one"), 2, "Page not found or content error."},
        {"page 0", MakePdfBytes(300, 200, "one"), 0, "Page not found or content error."},
        {"no PDF", "GIF89a not a pdf at all", 1, "File not in PDF format or corrupted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets the wrong password, yet only the encrypted file may complain about it;
        // the others must report their own error.
        const auto document = Open(c.bytes, c.page, QStringLiteral("wrong"));
        // Without a readable page the document still has a rectangle, 1000 by 1000, so callers can
        // lay it out.
        EXPECT_EQ(document->GetPageRect(), QRectF(0, 0, 1000, 1000));
        // The picture has the size of the transformed area: 100 by 50 at scale 2 gives 200 by 100.
        EXPECT_EQ(document->Render(QRectF(0, 0, 100, 50), QTransform::fromScale(2, 2)),
            MakeErrorImage(200, 100, QString::fromLatin1(c.text)));
        EXPECT_EQ(document->RenderPage(80, 40), MakeErrorImage(80, 40, QString::fromLatin1(c.text)));
    }
    SaveImageScreenshot(Open(MakeEncryptedPdf(), 1)->RenderPage(400, 200), QStringLiteral("PdfPasswordError"));
}

TEST_F(PdfDocumentTest, PageRendersWholeAndInParts)
{
    const auto document = Open(MakePdfBytes(400, 300, QStringLiteral("Site plan")), 1);
    ASSERT_EQ(document->GetErrorCode(), 0);
    EXPECT_NEAR(document->GetPageRect().width(), 400, 0.5);
    EXPECT_NEAR(document->GetPageRect().height(), 300, 0.5);
    // A zero width gives a null image, not an error picture.
    EXPECT_TRUE(document->RenderPage(0, 100).isNull());
    EXPECT_TRUE(document->Render(QRectF(0, 0, 0, 10), QTransform()).isNull());

    // Twice the page size, so pixel (100, 100) shows page point (50, 50), inside the green
    // quarter.
    const QImage page = document->RenderPage(800, 600);
    ASSERT_EQ(page.size(), QSize(800, 600));
    // The green upper-left quarter and the white middle.
    EXPECT_EQ(page.pixelColor(100, 100).green(), 255);
    EXPECT_LT(page.pixelColor(100, 100).red(), 30);
    SaveImageScreenshot(page, QStringLiteral("PdfPage"));

    // The lower-right quarter of the page at twice its size.
    const QImage part = document->Render(QRectF(200, 150, 200, 150),
        QTransform::fromScale(2, 2) * QTransform::fromTranslate(-400, -300));
    // Scaling takes the area's corner (200, 150) to (400, 300) and the translation takes that to
    // (0, 0), so the image begins exactly at the area.
    ASSERT_EQ(part.size(), QSize(400, 300));
    // White inside, the blue frame along the page's right edge.
    EXPECT_GT(part.pixelColor(200, 150).red(), 200);
    EXPECT_EQ(part.pixelColor(200, 150).alpha(), 255);
    // Pixel 395 lies at (395 + 400) / 2 = 397.5 on the page, within 2.5 units of its right edge at
    // 400.
    EXPECT_EQ(part.pixelColor(395, 150).blue(), 255);
    EXPECT_LT(part.pixelColor(395, 150).red(), 30);
}

TEST_F(PdfDocumentTest, TurnedAndMirroredTransformsDrawThePageSo)
{
    const auto document = Open(MakePdfBytes(400, 300, QStringLiteral("Turned")), 1);
    const QRectF page = document->GetPageRect();
    // The sample points follow from the transforms. The quarter turn maps (x, y) to (300 - y, x),
    // so green at (40, 40) moves to (260, 40), white at (360, 260) moves to (40, 360), and the
    // size turns to 300 by 400.
    const struct {
        const char* name;
        QTransform transform;
        QSize size;
        QPoint green;
        QPoint white;
    } cases[] = {
        // The green quarter lies at the page's upper left.
        {"plain", QTransform(), QSize(400, 300), QPoint(40, 40), QPoint(360, 260)},
        {"mirrored", QTransform(-1, 0, 0, 1, 400, 0), QSize(400, 300), QPoint(360, 40), QPoint(40, 260)},
        {"upside down", QTransform(1, 0, 0, -1, 0, 300), QSize(400, 300), QPoint(40, 260), QPoint(360, 40)},
        {"quarter turn", QTransform(0, 1, -1, 0, 300, 0), QSize(300, 400), QPoint(260, 40), QPoint(40, 360)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = document->Render(page, c.transform);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.pixelColor(c.green).green(), 255);
        EXPECT_LT(image.pixelColor(c.green).red(), 30);
        EXPECT_GT(image.pixelColor(c.white).red(), 200);
        SaveImageScreenshot(image, QStringLiteral("PdfPage_%1").arg(QString::fromLatin1(c.name).replace(' ', '_')));
    }
}

} // namespace
} // namespace hl::gui::test
