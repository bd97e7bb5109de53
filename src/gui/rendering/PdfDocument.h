#pragma once

#include "gui/rendering/AsyncRenderer.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <memory>

namespace Poppler {
class Document;
class Page;
} // namespace Poppler

namespace hl::gui {

// One page of a PDF file held in memory, rendered in the background at the
// view's resolution. An unreadable file or page is drawn as an error picture.
// Every call into the PDF library, of any instance and thread, is serialised.
class PdfDocument : public AsyncRenderer {
    Q_OBJECT

public:
    // Keeps its own copy of the bytes; the page number counts from 1.
    PdfDocument(const void* bytes, std::size_t size, unsigned pageNumber, const QString& password);
    ~PdfDocument() override;

    // In points; (0, 0, 1000, 1000) when no page was loaded.
    virtual QRectF GetPageRect() const;
    QImage Render(const QRectF& rect, const QTransform& transform) const override;
    // The whole page stretched to the size; null for an empty size.
    QImage RenderPage(int width, int height) const;

    // 0 when the page is ready.
    int GetErrorCode() const { return m_errorCode; }
    QString GetErrorText() const;

private:
    QByteArray m_bytes;
    std::unique_ptr<Poppler::Document> m_document;
    std::unique_ptr<Poppler::Page> m_page;
    double m_pageWidth = 1000.0;
    double m_pageHeight = 1000.0;
    int m_errorCode = 0;
};

} // namespace hl::gui
