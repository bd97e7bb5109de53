#pragma once

// What the background-rendering tests share: an open document whose project
// has a coordinate system and a view to put map layers on, a short limit for
// map requests, pictures served on the loopback address, and code run on a
// worker thread.

#include "gui/framework/Document.h"
#include "presentation/ViewSettings.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace hl::gui::test {

// The bytes of a PNG picture of that size and colour, with the text drawn on it.
QByteArray MakePngBytes(int width, int height, const QColor& color, const QString& text = {});
// A PDF of one page of that size in points, with a frame and a text.
QByteArray MakePdfBytes(double widthPoints, double heightPoints, const QString& text);
// Runs the action on a new thread and waits for it.
void RunOnWorker(const std::function<void()>& action);
// The last or first text; empty for an empty list.
QString LastOf(const QStringList& texts);
QString FirstOf(const QStringList& texts);
// Saves the picture as a screenshot under test-artifacts.
void SaveImageScreenshot(const QImage& image, const QString& name);
// Whether the picture is the error picture: red corners.
bool IsErrorImage(const QImage& image);

class MapDocumentFixture {
public:
    explicit MapDocumentFixture(const std::string& coordinateSystem = "EPSG:3857");
    ~MapDocumentFixture();

    Document& GetDocument() { return *m_document; }
    presentation::ViewSettings& GetView() { return *m_view; }
    // Runs the change in one transaction committed as one step.
    void Edit(const std::function<void()>& change);

private:
    std::unique_ptr<Document> m_document;
    presentation::ViewSettings* m_view = nullptr;
    int m_oldLimit = 0;
};

} // namespace hl::gui::test
