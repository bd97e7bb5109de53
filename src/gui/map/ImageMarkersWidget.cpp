/*
 * Builds the page on which an image's two control points are edited, with the picture on the left
 * and the typed coordinates on the right. Pan, red marker and blue marker share one exclusive
 * action group, and the marker scene is given all three actions. Changes come back through the
 * image's property signals: a change to one of the watched properties runs RebuildScene, which
 * fills the one graphics scene anew. Open replaces the embedded bytes in a transaction, while the
 * two export functions read the image without changing it.
 */
#include "gui/map/ImageMarkersWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/Exception.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/Shell.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/ImageFile.h"
#include "gui/graphics/ImageGraphicsItem.h"
#include "gui/graphics/MarkerSceneWidget.h"
#include "gui/widgets/CoordinateEdit.h"
#include "presentation/Image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QActionGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>
#include <QImageReader>

namespace hl::gui {

namespace {

QString MarkersText(const char* text)
{
    return QCoreApplication::translate("hl::gui::ImageMarkersWidget", text);
}

} // namespace

ImageMarkersWidget::ImageMarkersWidget(presentation::Image& image, QWidget* parent)
    : QWidget(parent)
    , m_image(&image)
    , m_scene(std::make_unique<QGraphicsScene>())
{
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* openAction = toolBar->addAction(MakeIcon(QStringLiteral("folder_page_white.png")), MarkersText("Open..."));
    QAction* exportAction = toolBar->addAction(MakeIcon(QStringLiteral("diskette.png")), MarkersText("Export..."));
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    m_panAction = toolBar->addAction(MakeIcon(QStringLiteral("hand.png")), MarkersText("Pan mode"));
    m_redAction = toolBar->addAction(MakeIcon(QStringLiteral("red_marker.png")), MarkersText("Red marker"));
    m_blueAction = toolBar->addAction(MakeIcon(QStringLiteral("blue_marker.png")), MarkersText("Blue marker"));
    for (QAction* action : {m_panAction, m_redAction, m_blueAction}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    m_panAction->setChecked(true);
    QAction* zoomIn = toolBar->addAction(MakeIcon(QStringLiteral("zoom_in.png")), MarkersText("Zoom in"));
    QAction* zoomOut = toolBar->addAction(MakeIcon(QStringLiteral("zoom_out.png")), MarkersText("Zoom out"));

    // The mode actions are passed by reference, so they have to exist by now.
    m_markerScene = new MarkerSceneWidget(*m_scene, image, *m_panAction, *m_redAction, *m_blueAction, nullptr);
    m_markerScene->SetKeepAspectRatio(true);
    m_markerScene->SetBackgroundBrush(Qt::gray);
    m_sceneView = new AxisSceneWidget(m_markerScene, this);
    m_sceneView->setMinimumSize(300, 300);

    auto* redBox = new QGroupBox(MarkersText("Red marker"), this);
    auto* blueBox = new QGroupBox(MarkersText("Blue marker"), this);
    AddCoordinateEdits(*redBox, "worldX1", "worldY1");
    AddCoordinateEdits(*blueBox, "worldX2", "worldY2");
    auto* column = new QVBoxLayout;
    column->addWidget(redBox);
    column->addWidget(blueBox);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_sceneView, 1);
    row->addLayout(column);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addLayout(row, 1);

    connect(openAction, &QAction::triggered, this, &ImageMarkersWidget::Open);
    connect(exportAction, &QAction::triggered, this, [this] { ExportImage(*m_image, this); });
    connect(zoomIn, &QAction::triggered, this, [this] { m_markerScene->ZoomAtCenter(true, 1.3); });
    connect(zoomOut, &QAction::triggered, this, [this] { m_markerScene->ZoomAtCenter(false, 1.3); });
    for (const char* name :
        {"imageX1", "imageY1", "imageX2", "imageY2", "pageNumber", "password", "invertX", "invertY"}) {
        // The world coordinates are not in this list, so typing one writes the property without
        // rebuilding the scene.
        image.GetProperty(name)->GetChangedSignal().Connect(*this, [this] { RebuildScene(); });
    }
    RebuildScene();
}

// Members are destroyed before the QWidget base deletes child widgets, so without the explicit
// delete m_scene would be gone while the view still existed.
ImageMarkersWidget::~ImageMarkersWidget()
{
    // The scene widget paints the scene: it goes first.
    delete m_sceneView;
}

void ImageMarkersWidget::AddCoordinateEdits(QGroupBox& box, const char* xProperty, const char* yProperty)
{
    Shell* window = GetShell();
    DocumentView* view = window ? window->GetActiveDocumentView() : nullptr;
    if (!view) {
        return;
    }
    auto* form = new QFormLayout(&box);
    for (const auto& [orientation, property, label] : {std::tuple {Qt::Horizontal, xProperty, "X:"},
             std::tuple {Qt::Vertical, yProperty, "Y:"}}) {
        auto* edit = new CoordinateEdit(*view, orientation, &box);
        // Set before the signal is connected, so that showing the stored value does not write it
        // back to the image.
        edit->SetValue(m_image->GetProperty<double>(property, 0.0));
        // A structured binding cannot be captured by a C++17 lambda, and the copy gives the
        // handler its own text for as long as the connection lasts.
        const std::string name = property;
        connect(edit, &CoordinateEdit::ValueChanged, this, [this, edit, name] {
            // An edit without a value is stored as 0.0.
            m_image->SetProperty(name, edit->GetValue().value_or(0.0));
        });
        form->addRow(MarkersText(label), edit);
        m_edits.push_back(edit);
    }
}

void ImageMarkersWidget::RebuildScene()
{
    // clear() deletes the items of the last build, so no pointer to them may be kept across a
    // rebuild.
    m_scene->clear();
    auto* item = new ImageGraphicsItem(*m_image, *m_markerScene, true);
    item->setEnabled(false);
    const QRectF bounds = item->boundingRect();
    auto* frame = new QGraphicsRectItem(bounds);
    frame->setPen(QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    frame->setBrush(Qt::white);
    // Siblings with equal z values paint in the order they are added, so the white frame goes in
    // first and lies behind the picture.
    m_scene->addItem(frame);
    m_scene->addItem(item);
    m_markerScene->SetHorizontallyReversed(m_image->invertX());
    m_markerScene->SetVerticallyReversed(m_image->invertY());
    m_markerScene->SetDefaultViewRect(bounds);
    // The view is fitted just while it has no valid rectangle; later rebuilds keep the current
    // zoom and position.
    if (!m_markerScene->GetViewRect().isValid()) {
        m_markerScene->SetViewRect(bounds);
    }
    m_markerScene->ReadMarkers();
}

void ImageMarkersWidget::Open()
{
    const ImageFileContents contents = ChooseImageFile(this);
    if (contents.bytes.isEmpty()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_image->SetData(reinterpret_cast<const std::uint8_t*>(contents.bytes.constData()),
        static_cast<std::size_t>(contents.bytes.size()));
    transaction->Commit(MarkersText("Open image file"));
    // The data is not among the watched properties, so the scene is refreshed by hand.
    RebuildScene();
}

void ImageMarkersWidget::ExportImage(const presentation::Image& image, QWidget* parent)
{
    const presentation::Image::Bytes& data = image.data();
    QStringList filters {FormatManager::GetFilter(FormatManager::Format::All)};
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
    // PDF is told by its signature first; other content is probed by QImageReader, which goes by
    // the bytes and not by a file name. A PNG yields "png" and so the filter "(*.png)"; unknown
    // content leaves just the general filter.
    if (bytes.startsWith("%PDF-")) {
        filters << FormatManager::GetFilter(FormatManager::Format::Pdf);
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray format = QImageReader::imageFormat(&buffer);
        if (!format.isEmpty()) {
            filters << QStringLiteral("(*.%1)").arg(QString::fromLatin1(format));
        }
    }
    const QString proposed = GetWorkingDirectory() + QLatin1Char('/') + QString::fromStdString(image.name());
    const QString fileName = QFileDialog::getSaveFileName(parent, MarkersText("Export image"), proposed, filters.join(";;"));
    if (!fileName.isEmpty()) {
        WriteImageFile(image, fileName);
    }
}

void ImageMarkersWidget::WriteImageFile(const presentation::Image& image, const QString& fileName)
{
    const presentation::Image::Bytes& data = image.data();
    // fromRawData does not copy: the bytes belong to the image, which must stay unchanged until
    // the write is done.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Exception(MarkersText("Unable to write %1:\n\n%2").arg(fileName, file.errorString()));
    }
    // QFile buffers, so a full count from write() does not prove that the data was handed on;
    // flush() brings a full disk to light here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        throw Exception(MarkersText("Unable to write %1:\n\n%2").arg(fileName, file.errorString()));
    }
    file.close();
    // Closing can fail too, so the error state is read once more after it.
    if (file.error() != QFileDevice::NoError) {
        throw Exception(MarkersText("Unable to write %1:\n\n%2").arg(fileName, file.errorString()));
    }
}

} // namespace hl::gui
