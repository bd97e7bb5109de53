/*
 * Gives a view its link to the document: its active filter, highlight and location, its title, and
 * its printing. The getters read the view settings, where the setters write inside a transaction,
 * and visibility tests and the title go through the same getters. The constructor registers the
 * view with the manager, which later switches it on and off through Activate and Deactivate. Print
 * divides a page into header, content and footer, asks the concrete view for a page count and then
 * has it draw the pages one by one.
 */
#include "gui/framework/DocumentView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/framework/Placeholders.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/Transaction.h"

#include "domain/Project.h"
#include "presentation/Filter.h"
#include "presentation/PrintSettings.h"
#include "presentation/Settings.h"
#include "presentation/ViewSettings.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/Numeric.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace hl::gui {

namespace {

const QString kDocumentViewContext = QStringLiteral("DocumentView");

QString DocumentViewText(const char* text)
{
    return QCoreApplication::translate("hl::gui::DocumentView", text);
}

// Returns the height of the tallest of the left, center and right texts, in the text document's
// own units, so the caller still has to scale it to the printer. Without settings the height is 0,
// which makes the band invalid and Print skip its texts.
double MeasureBandHeight(const presentation::PrintSettings* settings, presentation::PrintSettings::HeaderType type)
{
    double height = 0.0;
    if (!settings) {
        return height;
    }
    for (auto position : {presentation::PrintSettings::Left, presentation::PrintSettings::Center,
                          presentation::PrintSettings::Right}) {
        QTextDocument document;
        document.setHtml(QString::fromStdString(settings->GetHeader(type, position)));
        height = std::max(height, document.size().height());
    }
    return height;
}

} // namespace

DocumentView::DocumentView(DocumentViewManager& manager, const boost::uuids::uuid& id)
    : View(id, nullptr)
    , m_documentViewManager(manager)
{
    // The concrete part of the view does not exist yet at this point, so the manager may use only
    // its id and address here.
    m_documentViewManager.AddView(*this);
}

DocumentView::~DocumentView()
{
    // Every concrete view unregisters itself first: a view still held here
    // would be handed out half destroyed.
    if (m_documentViewManager.HasView(*this)) {
        HL_LOG(fatal) << "DocumentView: !m_documentViewManager.HasView(*this)";
        std::terminate();
    }
}

void DocumentView::RemoveFromManager()
{
    // Removing the active view makes the manager call Deactivate on it, a virtual call. That is
    // why this runs from the concrete destructor, while overrides still work, and not from the
    // base destructor.
    m_documentViewManager.RemoveView(*this);
}

const presentation::ViewSettings* DocumentView::GetDocumentViewSettings() const
{
    // Gives null when the settings are absent or of another type; the getters below turn that into
    // "no filter", "no highlight" or "no location".
    return dynamic_cast<const presentation::ViewSettings*>(GetViewSettings());
}

DocumentView::ActiveFilterPin::ActiveFilterPin(DocumentView& view)
    : m_view(view)
{
    // Pins may nest. Only the outermost one finds the slot empty, fills it and remembers to clear
    // it; an inner pin changes nothing, so its end does not release the outer pin's filter.
    if (!m_view.m_pinnedFilter) {
        m_view.m_pinnedFilter = m_view.GetActiveFilter();
        m_pinned = true;
    }
}

DocumentView::ActiveFilterPin::~ActiveFilterPin()
{
    if (m_pinned) {
        m_view.m_pinnedFilter.reset();
    }
}

presentation::Filter* DocumentView::FindActiveFilter() const
{
    // The optional tells "not pinned" from "pinned with no filter": a pinned null is returned as
    // it is, without asking the settings again.
    if (m_pinnedFilter) {
        return *m_pinnedFilter;
    }
    const presentation::ViewSettings* settings = GetDocumentViewSettings();
    return settings ? settings->activeFilter() : nullptr;
}

const presentation::Filter* DocumentView::GetActiveFilter() const
{
    return FindActiveFilter();
}

presentation::Filter* DocumentView::GetActiveFilter()
{
    return FindActiveFilter();
}

presentation::Filter* DocumentView::GetActiveHighlight() const
{
    const presentation::ViewSettings* settings = GetDocumentViewSettings();
    return settings ? settings->activeHighlight() : nullptr;
}

domain::Object* DocumentView::GetActiveLocation() const
{
    const presentation::ViewSettings* settings = GetDocumentViewSettings();
    return settings ? settings->GetActiveLocationOrRoot() : nullptr;
}

void DocumentView::SetActiveFilter(presentation::Filter* filter)
{
    if (!SupportsActiveFilter()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    GetViewSettings()->SetProperty("activeFilter", filter);
    transaction->Commit(DocumentViewText("Set active filter"));
    // The title holds the filter's name, so it is refreshed once the change is committed.
    UpdateTitle();
}

void DocumentView::SetActiveHighlight(presentation::Filter* filter)
{
    if (!SupportsActiveFilter()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    GetViewSettings()->SetProperty("activeHighlight", filter);
    transaction->Commit(DocumentViewText("Set active highlight"));
    UpdateTitle();
}

void DocumentView::SetActiveLocation(domain::Object* location)
{
    if (!SupportsActiveLocation()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    GetViewSettings()->SetProperty("activeLocation", location);
    transaction->Commit(DocumentViewText("Set active location"));
    UpdateTitle();
}

presentation::PrintSettings* DocumentView::GetPrintSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->printSettings() : nullptr;
}

bool DocumentView::IsObjectVisible(const domain::Object& object) const
{
    const presentation::Filter* filter = GetActiveFilter();
    // The filter can only hide objects; one that passes it must still satisfy the base view's own
    // test.
    if (filter && !filter->IsPresent(object)) {
        return false;
    }
    return View::IsObjectVisible(object);
}

// Adds the location after a colon and the filter in brackets: a base title "Plan" with location
// "North" and filter "Open" becomes "Plan: North [Open]". Invisible ones add nothing.
QString DocumentView::MakeTitle() const
{
    QString suffix;
    if (SupportsActiveLocation()) {
        const domain::Object* location = GetActiveLocation();
        if (location && !location->IsInvisible()) {
            suffix += QStringLiteral(": %1").arg(QString::fromStdString(location->GetName()));
        }
    }
    if (SupportsActiveFilter()) {
        const presentation::Filter* filter = GetActiveFilter();
        if (filter && !filter->IsInvisible()) {
            suffix += QStringLiteral(" [%1]").arg(QString::fromStdString(filter->GetName()));
        }
    }
    return View::MakeTitle() + suffix;
}

QString DocumentView::MakeFileName(const QString& baseName, const QString& title, const QDateTime& time,
                                   const QString& extension)
{
    // The arg call with several strings fills all places in one pass, so a title that itself
    // contains "%3" is not expanded. The time is written with dashes because ':' would be replaced
    // below.
    QString name = QStringLiteral("%1 - %2 - %3.%4")
                       .arg(baseName, title, time.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")), extension);
    // A title or a file name may hold characters no file name can: a '/'
    // would even change the folder the file goes to.
    static const QString forbidden = QStringLiteral(":/\\*?\"<>|");
    // Covers the whole name, extension included, so callers must not pass a folder in any part.
    // For example "A: B/C" becomes "A_ B_C"; control characters below 0x20 are replaced too.
    for (QChar& character : name) {
        if (forbidden.contains(character) || character.unicode() < 0x20) {
            character = QLatin1Char('_');
        }
    }
    return name;
}

QString DocumentView::MakeFileName(const QString& extension) const
{
    const Document* document = GetDocument();
    // QFileInfo::baseName stops at the first dot, so "plan.v2.dat" gives "plan". Without a
    // document this part stays empty.
    const QString baseName = document ? QFileInfo(document->GetFileName()).baseName() : QString();
    return MakeFileName(baseName, windowTitle(), QDateTime::currentDateTime(), extension);
}

bool DocumentView::IsBoundObjectGone() const
{
    // A nil id means the view is bound to no object and never closes for this reason. Without a
    // project nothing can be looked up, so that does not count as gone either.
    return GetProject() && !m_boundObjectId.is_nil() && !FindObject(m_boundObjectId);
}

bool DocumentView::BeginUpdate()
{
    if (IsBoundObjectGone()) {
        // The view is still executing its own method, so it is deleted later from the event loop.
        // Until then IsClosing tells others about its state, and false tells the caller not to go
        // on with the update.
        m_closing = true;
        deleteLater();
        return false;
    }
    return View::BeginUpdate();
}

void DocumentView::Activate()
{
    View::Activate();
    ContextManager::GetInstance().AddContext(kDocumentViewContext);
}

void DocumentView::Deactivate()
{
    View::Deactivate();
    ContextManager::GetInstance().RemoveContext(kDocumentViewContext);
}

void DocumentView::closeEvent(QCloseEvent* event)
{
    View::closeEvent(event);
    // Deletion is deferred, so the view still exists when close() returns; the manager's
    // CloseAllViews allows for this and then destroys the view itself.
    deleteLater();
}

void DocumentView::PrintText(QPainter& painter, const QRectF& rectangle, const QString& text) const
{
    painter.save();
    // The text fills whatever image it is drawn into, so a bounded image
    // looks the same; a page of a high-resolution printer at a small
    // magnification would otherwise need gigabytes.
    constexpr int kLargestSide = 4096;
    QSize size = rectangle.toAlignedRect().size();
    if (size.width() > kLargestSide || size.height() > kLargestSide) {
        // Keeps the proportions: 10000 by 5000 becomes 4096 by 2048, and drawImage stretches the
        // result back over the rectangle.
        size.scale(kLargestSide, kLargestSide, Qt::KeepAspectRatio);
    }
    painter.drawImage(rectangle, MakeTextImage(size.width(), size.height(), text));
    painter.restore();
}

// Prints the chosen range and returns the page count of the whole printout, even when the range
// covers fewer pages.
int DocumentView::Print(QPrinter& printer)
{
    const WaitCursor waitCursor;
    QPainter painter(&printer);
    const auto [sx, sy] = GetDeviceScale(*this, painter);
    const presentation::PrintSettings* settings = GetPrintSettings();
    double magnification = settings ? settings->GetProperty<double>("magnification", 1.0) : 1.0;
    // The content rectangle is divided by this value below, so zero or a negative number is
    // replaced by 1.
    if (utils::IsLessOrEqual(magnification, 0.0)) {
        magnification = 1.0;
    }
    const double headerHeight = MeasureBandHeight(settings, presentation::PrintSettings::Header);
    const double footerHeight = MeasureBandHeight(settings, presentation::PrintSettings::Footer);

    const QRectF pageRect = printer.pageRect();
    // Only the size of the printer's page rectangle is used; drawing coordinates start at 0,0.
    const QRectF page(0, 0, pageRect.width(), pageRect.height());
    const QRectF header(page.left(), page.top(), page.width(), headerHeight * sy);
    const QRectF footer(page.left(), page.bottom() - footerHeight * sy, page.width(), footerHeight * sy);
    const QRectF content(header.bottomLeft(), footer.topRight());
    // The content area in the view's own units. A content width of 4000 at magnification 2 gives
    // 2000, and the painter's scale of 2 brings it back to 4000; at 0.5 it gives 8000, so more
    // fits on a page.
    const QRectF viewRect(content.left() / magnification, content.top() / magnification,
                          content.width() / magnification, content.height() / magnification);

    // The same rectangle is used for counting and for drawing, so a view can split its contents
    // into the same pages both times.
    const int contentPages = GetPageCount(painter, viewRect);
    const int total = contentPages + GetAdditionalPageCount();
    // Instead of an empty printout the user gets one page with an explanation, without frame or
    // bands, and it counts as one page.
    if (total == 0) {
        painter.save();
        painter.scale(magnification, magnification);
        painter.setClipRect(viewRect, Qt::ReplaceClip);
        PrintText(painter, viewRect, DocumentViewText("No printable pages. Check magnification setting."));
        painter.restore();
        return 1;
    }
    int first = 1;
    int last = total;
    switch (printer.printRange()) {
    case QPrinter::AllPages:
        break;
    case QPrinter::PageRange:
        // Out-of-range requests are pulled in: with 5 pages, 3 to 9 prints 3 to 5, and 8 to 9
        // prints only page 5. Using first as the lower bound of last keeps the range from running
        // backwards.
        first = std::clamp(printer.fromPage(), 1, total);
        last = std::clamp(printer.toPage(), first, total);
        break;
    default:
        // Other ranges, such as a selection or the current page, are refused with an exception.
        HL_THROW_MESSAGE("false");
    }
    for (int pageNumber = first; pageNumber <= last; ++pageNumber) {
        // Tall bands can leave no room between them; the contents are then skipped, but the frame
        // and bands are still drawn.
        if (viewRect.isValid()) {
            painter.save();
            painter.scale(magnification, magnification);
            painter.setClipRect(viewRect, Qt::ReplaceClip);
            // Numbering runs on into the additional pages: with 3 content pages and 2 additional
            // ones, the latter receive numbers 4 and 5, not 1 and 2.
            if (pageNumber <= contentPages) {
                PrintContents(painter, viewRect, pageNumber);
            } else {
                PrintAdditionalPage(painter, viewRect, pageNumber);
            }
            painter.restore();
        }
        painter.save();
        painter.setPen(QPen(Qt::black));
        painter.drawRect(page);
        painter.drawLine(header.bottomLeft(), header.bottomRight());
        painter.drawLine(footer.topLeft(), footer.topRight());
        for (const auto& [band, type] : {std::pair{header, presentation::PrintSettings::Header},
                                         std::pair{footer, presentation::PrintSettings::Footer}}) {
            if (!band.isValid() || !settings) {
                continue;
            }
            painter.save();
            painter.setClipRect(band, Qt::IntersectClip);
            painter.translate(band.topLeft());
            // From here the texts are laid out in the units their height was measured in. The text
            // width is therefore divided by the same scale: a band 4800 wide at a scale of 6 gives
            // 800.
            painter.scale(sx, sy);
            const std::pair<presentation::PrintSettings::HeaderPosition, Qt::Alignment> positions[] = {
                {presentation::PrintSettings::Left, Qt::AlignLeft},
                {presentation::PrintSettings::Center, Qt::AlignCenter},
                {presentation::PrintSettings::Right, Qt::AlignRight},
            };
            for (const auto& [position, alignment] : positions) {
                // Each of the three texts gets the full band width and differs only in alignment,
                // so long ones can run into each other.
                QTextDocument document;
                document.setDefaultTextOption(QTextOption(alignment));
                document.setTextWidth(band.width() / sx);
                // Placeholders are filled in for each page anew, because the page number changes.
                document.setHtml(ReplacePlaceholders(
                    QString::fromStdString(settings->GetHeader(type, position)), this, pageNumber, total, GetProject()));
                document.drawContents(&painter);
            }
            painter.restore();
        }
        painter.restore();
        // A new page is started only between pages; doing so after the last would add a blank
        // sheet.
        if (pageNumber != last) {
            printer.newPage();
        }
    }
    return total;
}

} // namespace hl::gui
