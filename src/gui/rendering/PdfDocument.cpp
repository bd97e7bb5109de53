/*
 * Opens a PDF from memory with Poppler, keeps one of its pages and draws it into pictures of a
 * requested size. The constructor ends either with a loaded page and its size or with an error
 * code. Render and RenderPage check that code before they touch the page, and give an error
 * picture when it is set. The calls into Poppler run under the PDF mutex, which the render methods
 * release before they work on the resulting picture.
 */
#include "gui/rendering/PdfDocument.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ErrorImage.h"
#include "gui/framework/ProcessLocks.h"

#include <QCoreApplication>
#include <QPainter>

#include <boost/numeric/conversion/cast.hpp>

#include <poppler-qt5.h>

#include <cmath>
#include <mutex>

namespace hl::gui {

namespace {

// The error codes of the page: those of the common PDF libraries.
enum ErrorCode { Unknown = 1, FileNotFound = 2, BadFormat = 3, BadPassword = 4, BadSecurity = 5, BadPage = 6 };

} // namespace

// The byte array copies the data, so the caller may free it afterwards. A size beyond the range of
// int makes numeric_cast throw instead of being cut off.
PdfDocument::PdfDocument(const void* bytes, std::size_t size, unsigned pageNumber, const QString& password)
    : AsyncRenderer(boost::numeric_cast<unsigned>(GetApplicationSettings().rendererCacheSize))
    , m_bytes(static_cast<const char*>(bytes), boost::numeric_cast<int>(size))
{
    const std::lock_guard lock(GetPdfMutex());
    const QByteArray utf8Password = password.toUtf8();
    m_document.reset(Poppler::Document::loadFromData(m_bytes, utf8Password, utf8Password));
    // With no document to ask, the bytes decide: no %PDF at the very start means BadFormat, an
    // /Encrypt anywhere after it BadPassword, anything else Unknown.
    if (!m_document) {
        // A file the library cannot open at all; an encrypted one opens locked.
        m_errorCode = m_bytes.startsWith("%PDF") ? Unknown : BadFormat;
        if (m_bytes.startsWith("%PDF") && m_bytes.contains("/Encrypt")) {
            m_errorCode = BadPassword;
        }
        return;
    }
    m_document->setRenderHint(Poppler::Document::Antialiasing, true);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    if (m_document->isLocked()) {
        m_errorCode = BadPassword;
        return;
    }
    // Poppler counts pages from 0, so page 1 is index 0. Page 0 or one past the end leaves m_page
    // null and ends as BadPage.
    if (pageNumber >= 1 && static_cast<int>(pageNumber) <= m_document->numPages()) {
        m_page.reset(m_document->page(static_cast<int>(pageNumber) - 1));
    }
    if (!m_page) {
        m_errorCode = BadPage;
        return;
    }
    const QSizeF pageSize = m_page->pageSizeF();
    m_pageWidth = pageSize.width();
    m_pageHeight = pageSize.height();
}

PdfDocument::~PdfDocument()
{
    const std::lock_guard lock(GetPdfMutex());
    // Reset here and not left to the member destructors, which run after the lock is released. The
    // page goes first, as it refers to the document.
    m_page.reset();
    m_document.reset();
}

QRectF PdfDocument::GetPageRect() const
{
    return {0, 0, m_pageWidth, m_pageHeight};
}

QString PdfDocument::GetErrorText() const
{
    switch (m_errorCode) {
    case 0:
        return {};
    case Unknown:
        return QCoreApplication::translate("hl::gui::PdfDocument", "Unknown error.");
    case FileNotFound:
        return QCoreApplication::translate("hl::gui::PdfDocument", "File not found or could not be opened.");
    case BadFormat:
        return QCoreApplication::translate("hl::gui::PdfDocument", "File not in PDF format or corrupted.");
    case BadPassword:
        return QCoreApplication::translate("hl::gui::PdfDocument", "Password required or incorrect password.");
    case BadSecurity:
        return QCoreApplication::translate("hl::gui::PdfDocument", "Unsupported security scheme.");
    case BadPage:
        return QCoreApplication::translate("hl::gui::PdfDocument", "Page not found or content error.");
    default:
        return QCoreApplication::translate("hl::gui::PdfDocument", "Unknown error");
    }
}

QImage PdfDocument::Render(const QRectF& rect, const QTransform& transform) const
{
    const QRect device = transform.mapRect(rect).toRect();
    const int width = device.width();
    const int height = device.height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    if (m_errorCode != 0) {
        return MakeErrorImage(width, height, GetErrorText());
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    // Only the six affine elements count: the page is drawn through them.
    const QTransform affine(transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(),
        transform.dy());
    // A transform that flattens the page to a line or point has no inverse to find the visible
    // part with; the picture stays transparent.
    if (!affine.isInvertible()) {
        return result;
    }
    // The visible part of the page, rendered at the transform's resolution
    // and then drawn through the transform, turned or mirrored as it says.
    const QRectF visible
        = affine.inverted().mapRect(QRectF(0, 0, width, height)).intersected(GetPageRect());
    if (visible.isEmpty()) {
        return result;
    }
    // The root of the determinant is the mean scale and ignores turning; abs covers mirroring. A
    // scale of 2, turned by 90 degrees or not, has the determinant 4 and gives 2, thus 144 dpi, as
    // a point is 1/72 inch.
    const double scale = std::sqrt(std::abs(affine.determinant()));
    // Rounded outwards so that no edge is lost: 10.2 to 20.7 becomes 10 to 21.
    const QRect pixels = QRectF(visible.left() * scale, visible.top() * scale, visible.width() * scale,
        visible.height() * scale).toAlignedRect();
    QImage piece;
    {
        const std::lock_guard lock(GetPdfMutex());
        piece = m_page->renderToImage(72.0 * scale, 72.0 * scale, pixels.x(), pixels.y(), pixels.width(),
            pixels.height());
    }
    if (piece.isNull()) {
        return {};
    }
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Applied from left to right: pixels of the piece to points, then to the piece's place on the
    // page, then through the view's transform. At scale 2 with pixels.x() of 20, the piece's left
    // edge lies at point 10.
    painter.setTransform(QTransform::fromScale(1 / scale, 1 / scale)
        * QTransform::fromTranslate(pixels.x() / scale, pixels.y() / scale) * affine);
    painter.drawImage(QPointF(0, 0), piece);
    return result;
}

QImage PdfDocument::RenderPage(int width, int height) const
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    if (m_errorCode != 0) {
        return MakeErrorImage(width, height, GetErrorText());
    }
    QImage page;
    {
        const std::lock_guard lock(GetPdfMutex());
        // Each axis has its own resolution, which does the stretching: 1190 pixels for a page 595
        // points wide are 144 dpi across, whatever the height needs.
        page = m_page->renderToImage(72.0 * width / m_pageWidth, 72.0 * height / m_pageHeight, 0, 0, width, height);
    }
    if (page.isNull()) {
        return {};
    }
    if (page.size() != QSize(width, height)) {
        page = page.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return page.convertToFormat(QImage::Format_ARGB32);
}

} // namespace hl::gui
