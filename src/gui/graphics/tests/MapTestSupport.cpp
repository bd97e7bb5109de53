/*
 * Builds the pictures, PDF pages and open document that the map tests work on, and gives them a
 * way to run code on another thread. The fixture changes global state, namely the current document
 * and the map request limit, and puts it back when it is destroyed. Changes to its document go
 * through Edit, which the constructor itself uses to set the coordinate system and create the
 * view.
 */
#include "MapTestSupport.h"

#include "GraphicalViewTestSupport.h"

#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Transaction.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

namespace hl::gui::test {

QByteArray MakePngBytes(int width, int height, const QColor& color, const QString& text)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    // Without a text the picture stays one plain colour, with no frame either.
    if (!text.isEmpty()) {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // A one pixel pen draws one pixel past the given width and height, so a picture 256 wide
        // gets its frame in columns 0 and 255.
        painter.drawRect(0, 0, width - 1, height - 1);
        QFont font = painter.font();
        // A quarter of the height, but at least 8: a height of 256 gives 64, a height of 20 gives
        // 8 and not 5.
        font.setPixelSize(std::max(8, height / 4));
        painter.setFont(font);
        painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray MakePdfBytes(double widthPoints, double heightPoints, const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and the writer before the bytes are returned; the PDF
        // is complete only after that.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so the sizes below need no
        // conversion.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(widthPoints, heightPoints), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::blue, 8));
        // The 8 point pen is centred on the line, so an inset of 4 puts the stroke exactly on the
        // outer 8 points of the page.
        painter.drawRect(QRectF(4, 4, widthPoints - 8, heightPoints - 8));
        painter.fillRect(QRectF(0, 0, widthPoints / 4, heightPoints / 4), Qt::green);
        QFont font = painter.font();
        font.setPixelSize(static_cast<int>(heightPoints / 10));
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, widthPoints, heightPoints), Qt::AlignCenter, text);
    }
    return bytes;
}

void RunOnWorker(const std::function<void()>& action)
{
    // A thread of its own: waiting on a pool job may run it on this thread.
    const std::unique_ptr<QThread> thread(QThread::create(action));
    thread->start();
    // Blocks the caller without running its event loop. Results the action wrote through
    // references can be read once this returns.
    thread->wait();
}

QString LastOf(const QStringList& texts)
{
    return texts.isEmpty() ? QString() : texts.last();
}

QString FirstOf(const QStringList& texts)
{
    return texts.isEmpty() ? QString() : texts.first();
}

void SaveImageScreenshot(const QImage& image, const QString& name)
{
    QLabel label;
    label.setPixmap(QPixmap::fromImage(image));
    label.resize(image.size());
    SaveScreenshot(label, name);
}

bool IsErrorImage(const QImage& image)
{
    // Looks at the top left and bottom right corners; a null picture is no error picture.
    return !image.isNull() && image.pixelColor(0, 0) == QColor(Qt::red)
        && image.pixelColor(image.width() - 1, image.height() - 1) == QColor(Qt::red);
}

MapDocumentFixture::MapDocumentFixture(const std::string& coordinateSystem)
    : m_document(std::make_unique<Document>(QString(), false))
    , m_oldLimit(GetApplicationSettings().mapRequestLimitMs)
{
    geometry::CoordinateSystemManager::SetDataFilePath(GetDataPath(QStringLiteral("proj.db")).toStdString());
    GetApplicationSettings().mapRequestLimitMs = 1500;
    // Must come before Edit, as StartTransaction is not told which document to use.
    SetCurrentDocument(m_document.get());
    Edit([&] {
        m_document->GetProject()->SetProperty("coordinateSystem", coordinateSystem);
        m_view = serialization::Create<presentation::ViewSettings>(m_document->GetSettings());
    });
}

MapDocumentFixture::~MapDocumentFixture()
{
    GetApplicationSettings().mapRequestLimitMs = m_oldLimit;
    // Runs before the members are destroyed, so the current document never points at a deleted
    // one.
    SetCurrentDocument(nullptr);
}

void MapDocumentFixture::Edit(const std::function<void()>& change)
{
    const std::unique_ptr<Transaction> transaction = StartTransaction();
    change();
    // If the change throws, this line is skipped and the transaction is destroyed without being
    // committed.
    transaction->Commit(QStringLiteral("Edit"));
}

} // namespace hl::gui::test
