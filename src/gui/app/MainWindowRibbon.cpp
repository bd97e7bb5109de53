/*
 * Builds the main window's ribbon and File menu and registers their actions with the ActionManager
 * under a string id and a set of contexts. A command whose work is bound elsewhere starts with a
 * handler that logs an error and carries a marker property until RebindCommand gives it its work;
 * others, such as New or Find, get their handler here. CreateRibbon sets the order: the File menu
 * first, since the corner button reuses its Help action, then the tabs. In the font group values
 * travel both ways, from the boxes to the active view and back through the data of the boxes'
 * actions. Along the way the code fills members such as m_dateSpanWidget and the mode actions,
 * which are not usable before CreateRibbon has run.
 */
#include "gui/app/MainWindow.h"

#include "gui/app/CommandBinding.h"

#include "gui/app/CommandKeys.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/RibbonAction.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/View.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/ColorToolButton.h"
#include "gui/widgets/DateSpanWidget.h"
#include "gui/widgets/FindWidget.h"

#include "dock/DockWidget.h"
#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/Chart.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/Ellipse.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Image.h"
#include "presentation/Line.h"
#include "presentation/LocationLayout.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/MassCurveViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/Report.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "presentation/TileMap.h"
#include "presentation/TimeLocationViewSettings.h"
#include "presentation/WmsMap.h"
#include "ribbon/Ribbon.h"
#include "ribbon/RibbonTab.h"
#include "utils/Logging.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>

#include <boost/uuid/uuid.hpp>

namespace hl::gui {

namespace {

// The context names under which commands are registered. They are plain strings, so a misspelt
// literal would compile and just name another context; using these constants avoids that.
const QString kInGlobal = QStringLiteral("Global");
const QString kInDocument = QStringLiteral("Document");
const QString kInDocumentView = QStringLiteral("DocumentView");
const QString kInView = QStringLiteral("View");
const QString kInObject = QStringLiteral("Object");
const QString kInGraphicalView = QStringLiteral("GraphicalView");
const QString kInGrid = QStringLiteral("Grid");
const QString kInProjectView = QStringLiteral("ProjectView");

// The handler a command is made with when another file of the window binds
// its work (RebindCommand); every command is bound once the window is built.
void LogUnboundCommand(const QString& id)
{
    HL_LOG(error) << "MainWindow: " << id.toStdString() << " has no handler";
}

// Puts the marker property on an action that still has the logging handler. It returns the same
// action, so a call can be wrapped around the one that makes it.
QAction* MarkUnbound(QAction* action)
{
    action->setProperty(kUnboundCommandProperty, true);
    return action;
}

// The list becomes a set, so the order of the contexts and a repeated one make no difference.
void RegisterCommand(const QString& id, QAction* action, const QStringList& contexts)
{
    ActionManager::GetInstance().Register(id, action, ContextSet(contexts.begin(), contexts.end()));
}

// An empty file name gives a null icon without asking MakeIcon for a picture. Commands such as
// "Close" or "About" rely on this by passing {}.
QIcon MakeCommandIcon(const QString& fileName)
{
    return fileName.isEmpty() ? QIcon() : MakeIcon(fileName);
}

// Turns an empty key sequence into nullopt, which is how AddRibbonAction is told that a command
// has no shortcut. Callers can therefore pass {} or a standard key that has no binding on the
// platform.
std::optional<QKeySequence> OptionalKey(const QKeySequence& key)
{
    return key.isEmpty() ? std::nullopt : std::optional<QKeySequence>(key);
}

} // namespace

// Makes a ribbon button whose work is bound later, in three steps: create it with the logging
// handler, register it under its id, mark it as unbound. The id is the link to the later binding,
// so it has to be spelled the same there. The action is returned for callers that make it
// checkable or keep it in a member.
QAction* MainWindow::AddUnboundCommand(ribbon::RibbonGroup* group, const QString& id, const QString& icon,
                                       const QString& text, const QStringList& contexts, const QKeySequence& shortcut)
{
    // The handler copies the id, because the parameter is a reference that may be gone when the
    // command is triggered.
    QAction* action = AddRibbonAction(group, MakeCommandIcon(icon), text, [id] { LogUnboundCommand(id); }, -1,
                                      OptionalKey(shortcut));
    RegisterCommand(id, action, contexts);
    return MarkUnbound(action);
}

void MainWindow::CreateRibbon()
{
    m_ribbon = new ribbon::Ribbon(this);
    CreateFileMenu(m_ribbon->AddMenuButton(tr("File")));
    // The Help action is registered by CreateFileMenu, so the menu has to be built before this
    // lookup.
    m_ribbon->SetCornerAction(ActionManager::GetInstance().GetAction(QStringLiteral("Help")));

    CreateHomeTab();
    CreateInsertTab();
    CreateProjectTab();
    CreateDataTab();
    CreateViewTab();

    // The title stays "Ribbon" in every language: saved window states name it.
    QToolBar* toolBar = addToolBar(QStringLiteral("Ribbon"));
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so changing
    // this one would lose the ribbon's place in saved states.
    toolBar->setObjectName(QStringLiteral("ribbon"));
    toolBar->setMovable(false);
    toolBar->addWidget(m_ribbon);
    ContextManager::GetInstance().AddWidgetContext(toolBar, QStringLiteral("Ignore"));
}

void MainWindow::CreateFileMenu(QMenu* menu)
{
    // Makes a menu entry, connects its handler and registers it in a single context. An empty
    // shortcut leaves the entry without a key. The handler type is deduced, so both the lambdas
    // below and the ones made by pending fit.
    const auto add = [this](QMenu* target, const QString& id, const QString& icon, const QString& text,
                                  const QKeySequence& shortcut, const QString& context, auto handler) {
        QAction* action = target->addAction(MakeCommandIcon(icon), text);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        RegisterCommand(id, action, {context});
        return action;
    };
    // Makes the logging handler for an entry that is bound elsewhere. Each use of it below is
    // wrapped in MarkUnbound; an entry that had the one without the other would either look bound
    // or lack its marker.
    const auto pending = [](const QString& id) { return [id] { LogUnboundCommand(id); }; };

    // The handlers capture the window and read m_commands when they are triggered, so building the
    // menu does not need that object yet.
    add(menu, "New", "page_white.png", tr("New"), GetStandardCommandKey(QKeySequence::New), kInGlobal,
        [this] { m_commands->NewDocument(); });
    add(menu, "NewFromTemplate", {}, tr("New from template..."), {}, kInGlobal,
        [this] { m_commands->NewFromTemplate(); });
    add(menu, "Open", "folder_page_white.png", tr("Open"), GetStandardCommandKey(QKeySequence::Open), kInGlobal,
        [this] { m_commands->Open(QString()); });
    // addMenu does not take ownership of a QMenu passed to it, so the submenu gets the File menu
    // as its parent. It starts empty, and its action is kept so that the entries can be reached
    // later.
    m_openRecentAction = menu->addMenu(new QMenu(tr("Open recent"), menu));
    add(menu, "Close", {}, tr("Close"), GetStandardCommandKey(QKeySequence::Close), kInDocument,
        [this] { CloseDocument(); });
    // Save and "Save as" call the same function and differ in the flag alone. The Save action is
    // kept in a member, while the one of "Save as" is reached through its id.
    m_saveAction = add(menu, "Save", "diskette.png", tr("Save"), GetStandardCommandKey(QKeySequence::Save),
                       kInDocument, [this] { m_commands->SaveAs(false); });
    add(menu, "SaveAs", "save_as.png", tr("Save as"), GetStandardCommandKey(QKeySequence::SaveAs), kInDocument,
        [this] { m_commands->SaveAs(true); });
    menu->addSeparator();
    MarkUnbound(add(menu, "Print", "printer.png", tr("Print..."), GetStandardCommandKey(QKeySequence::Print), kInDocumentView,
        pending("Print")));
    menu->addSeparator();
    add(menu, "Import", "document_import.png", tr("Import..."), {}, kInDocument, [this] { m_commands->Import(); });
    menu->addSeparator();
    QMenu* help = menu->addMenu(tr("Help"));
    MarkUnbound(add(help, "Help", "help.png", tr("Help"), GetStandardCommandKey(QKeySequence::HelpContents), kInGlobal,
        pending("Help")));
    MarkUnbound(add(help, "Support", {}, tr("Support"), {}, kInGlobal, pending("Support")));
    help->addSeparator();
    MarkUnbound(add(help, "UpdateCheck", {}, tr("Check for updates"), {}, kInGlobal, pending("UpdateCheck")));
    help->addSeparator();
    MarkUnbound(add(help, "About", {}, tr("About"), {}, kInGlobal, pending("About")));
    menu->addSeparator();
    MarkUnbound(add(menu, "Options", "cog.png", tr("Options"), GetStandardCommandKey(QKeySequence::Preferences), kInGlobal,
        pending("Options")));
    // Quitting goes through close(), so the window's close event runs and can still refuse.
    add(menu, "Quit", {}, tr("Quit"), GetStandardCommandKey(QKeySequence::Quit), kInGlobal, [this] { close(); });
}

// Builds the tab with the clipboard, font, editing, mode, view and date groups. Besides the
// buttons it creates the mode actions and m_dateSpanWidget, whose signals ConnectProjectCommands
// connects, so that function has to run later.
void MainWindow::CreateHomeTab()
{
    ribbon::RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("home"), tr("Home"));
    ActionManager& actions = ActionManager::GetInstance();

    ribbon::RibbonGroup* clipboard = tab->AddGroup(QStringLiteral("clipboard"), tr("Clipboard"), false);
    QAction* paste = AddUnboundCommand(clipboard, "Paste", "page_white_paste.png", tr("Paste"), {kInDocument},
                                       GetStandardCommandKey(QKeySequence::Paste));
    // Paste starts disabled. The change goes through the ActionManager, not through
    // QAction::setEnabled, so the manager knows of it.
    actions.SetActionEnabled(paste, false);
    AddUnboundCommand(clipboard, "Cut", "cut.png", tr("Cut"), {kInObject}, GetStandardCommandKey(QKeySequence::Cut));
    AddUnboundCommand(clipboard, "Copy", "page_white_copy.png", tr("Copy"), {kInObject},
                      GetStandardCommandKey(QKeySequence::Copy));

    ribbon::RibbonGroup* font = tab->AddGroup(QStringLiteral("font"), tr("Font"), true);
    const QStringList fontContexts{kInGrid, kInObject};
    auto* fontFamily = new QFontComboBox(this);
    fontFamily->setFixedWidth(100);
    // AddWidget returns the action that stands for the box in the ribbon. This action is what gets
    // registered, and its data is the channel through which a view reports the font of its
    // selection.
    QAction* fontFamilyAction = font->AddWidget(fontFamily, 0);
    fontFamilyAction->setText(tr("Font family"));
    RegisterCommand("FontFamily", fontFamilyAction, fontContexts);
    // The inner lambda holds the font by reference, so ForwardToActiveView has to call it before
    // it returns. The same holds for the colour lambda further down.
    connect(fontFamily, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& chosen) { ForwardToActiveView([&chosen](View& view) { view.SetFontFamily(chosen.family()); }); });
    // The narrow box shows a family's start, not its end.
    const auto showFamilyStart = [fontFamily] {
        // While the box has the focus the cursor is left alone, or it would jump to the front as
        // the user types.
        if (QLineEdit* edit = fontFamily->lineEdit(); edit && !edit->hasFocus()) {
            edit->setCursorPosition(0);
        }
    };
    connect(fontFamily, qOverload<int>(&QComboBox::currentIndexChanged), fontFamily, showFamilyStart);
    // The box already shows a family before the connection above exists, so the first one needs a
    // direct call.
    showFamilyStart();
    QComboBox* fontSize = MakeFontSizeComboBox(this);
    QAction* fontSizeAction = font->AddWidget(fontSize, 0);
    fontSizeAction->setText(tr("Font size"));
    RegisterCommand("FontSize", fontSizeAction, fontContexts);
    connect(fontSize, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, fontSize] {
        // A text that is no number sends 0; the view decides what it means.
        const int size = fontSize->currentText().toInt();
        ForwardToActiveView([size](View& view) { view.SetFontSize(size); });
    });
    // Enter sends the typed size itself, whether or not the list's index changes. A box that is
    // not editable has no line edit, hence the test.
    if (QLineEdit* edit = fontSize->lineEdit()) {
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            const int size = edit->text().toInt();
            ForwardToActiveView([size](View& view) { view.SetFontSize(size); });
        });
    }
    // The views report the selection's font through the mirror actions'
    // data; the boxes take it over without sending it back.
    connect(fontFamilyAction, &QAction::changed, fontFamily, [fontFamilyAction, fontFamily, showFamilyStart] {
        QString family = fontFamilyAction->data().toString();
        if (family.isEmpty()) {
            family = GetApplicationSettings().fontFamily;
        }
        // Without the blocker setCurrentFont would emit currentFontChanged, and merely selecting
        // an object would write the shown family back to it. The blocker also silences
        // currentIndexChanged, so showFamilyStart is called by hand afterwards.
        const QSignalBlocker blocker(fontFamily);
        fontFamily->setCurrentFont(QFont(family));
        showFamilyStart();
    });
    connect(fontSizeAction, &QAction::changed, fontSize, [fontSizeAction, fontSize] {
        int size = fontSizeAction->data().toInt();
        // Missing data and data that is no number both convert to 0, and the box then shows 11.
        if (size == 0) {
            size = 11;
        }
        const QString text = QString::number(size);
        const QSignalBlocker blocker(fontSize);
        // A size in the list also moves the current index. For a size that is not in it, say 13,
        // findText gives -1 and the index stays, yet setEditText still shows 13. The text is set
        // last because setCurrentIndex replaces it.
        const int index = fontSize->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            fontSize->setCurrentIndex(index);
        }
        fontSize->setEditText(text);
    });
    // Repeats the steps of AddUnboundCommand because the style buttons pass 1 where that function
    // passes -1. The contexts are captured by reference, which holds because this helper is called
    // within the function alone.
    const auto addStyle = [this, font, &fontContexts](const QString& id, const QString& icon, const QString& text,
                                                       QKeySequence::StandardKey key) {
        QAction* action = AddRibbonAction(font, MakeIcon(icon), text, [id] { LogUnboundCommand(id); }, 1,
                                          OptionalKey(GetStandardCommandKey(key)));
        // A checkable action can show as pressed, which lets it reflect the style of the
        // selection.
        action->setCheckable(true);
        RegisterCommand(id, action, fontContexts);
        MarkUnbound(action);
    };
    addStyle("Bold", "text_bold.png", tr("Bold"), QKeySequence::Bold);
    addStyle("Italic", "text_italic.png", tr("Italic"), QKeySequence::Italic);
    addStyle("Underline", "text_underline.png", tr("Underline"), QKeySequence::Underline);
    // Makes a colour button with its action and wires three paths: picking a colour sends it to
    // the active view, triggering the action sends the button's current colour again, and a change
    // of the action's data updates the button.
    const auto addColor = [this, font, &fontContexts](const QString& id, const QString& icon, const QString& text,
                                                       const QColor& color) {
        auto* button = new ColorToolButton(1, this);
        button->setAutoRaise(true);
        button->setIcon(MakeIcon(icon));
        button->setToolTip(text);
        button->SetColor(color);
        QAction* action = font->AddWidget(button, 1);
        action->setText(text);
        action->setIcon(MakeIcon(icon));
        RegisterCommand(id, action, fontContexts);
        // The id decides the target: "FontColor" sets the font colour and any other id sets the
        // object colour. A third colour command would need its own branch here.
        const auto send = [this, id](const QColor& color) {
            ForwardToActiveView([&id, &color](View& view) {
                if (id == QLatin1String("FontColor")) {
                    view.SetFontColor(color);
                } else {
                    view.SetObjectColor(color);
                }
            });
        };
        connect(button, &ColorToolButton::CurrentColorChanged, this, send);
        connect(action, &QAction::triggered, this, [send, button] { send(button->GetColor()); });
        // Connected after setText and setIcon, because both emit changed while the action has no
        // data, and the button would then lose the colour it was just given.
        connect(action, &QAction::changed, button, [action, button] { button->SetColor(action->data().value<QColor>()); });
    };
    addColor("FontColor", "font_color.png", tr("Font color"), GetApplicationSettings().fontColor);
    addColor("ObjectColor", "object_color.png", tr("Object color"), GetApplicationSettings().objectColor);

    ribbon::RibbonGroup* editing = tab->AddGroup(QStringLiteral("editing"), tr("Editing"), false);
    // Find and Replace share one dock and one pane and differ in the page shown, 0 or 1. The dock
    // and the pane are read on the click, so they may be created after the ribbon.
    RegisterCommand("Find", AddRibbonAction(editing, MakeIcon("find.png"), tr("Find"), [this] {
                        m_findDock->show();
                        m_findPane->ShowPage(0);
                    }, -1, OptionalKey(GetStandardCommandKey(QKeySequence::Find))), {kInDocumentView});
    RegisterCommand("Replace", AddRibbonAction(editing, MakeIcon("text_replace.png"), tr("Replace"), [this] {
                        m_findDock->show();
                        m_findPane->ShowPage(1);
                    }, -1, OptionalKey(GetStandardCommandKey(QKeySequence::Replace))), {kInDocumentView});
    AddUnboundCommand(editing, "GoTo", "brick_go.png", tr("Go to"), {kInView}, GetFixedCommandKey("Ctrl+G"));
    AddUnboundCommand(editing, "SelectAll", "select_restangular.png", tr("Select all"), {kInDocumentView},
                      GetStandardCommandKey(QKeySequence::SelectAll));
    AddUnboundCommand(editing, "Deselect", "deselect.png", tr("Deselect"), {kInDocumentView},
                      GetFixedCommandKey("Ctrl+D"));
    AddUnboundCommand(editing, "Delete", "delete.png", tr("Delete"), {kInObject},
                      GetStandardCommandKey(QKeySequence::Delete));
    AddUnboundCommand(editing, "Duplicate", "bricks.png", tr("Duplicate"), {kInObject}, {});
    AddUnboundCommand(editing, "Properties", "table_edit.png", tr("Properties"), {kInObject}, {});
    AddUnboundCommand(editing, "Rename", "textfield_rename.png", tr("Rename"), {kInObject}, {});
    // Find next and previous have no button, so they are plain shortcuts of the window. A platform
    // without a standard key for one of them yields an empty sequence, and that direction is
    // skipped.
    for (const auto& [key, next] : {std::pair{QKeySequence::FindNext, true}, std::pair{QKeySequence::FindPrevious, false}}) {
        const QKeySequence sequence = GetStandardCommandKey(key);
        if (sequence.isEmpty()) {
            continue;
        }
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        if (next) {
            connect(shortcut, &QShortcut::activated, this, &MainWindow::FindNext);
        } else {
            connect(shortcut, &QShortcut::activated, this, &MainWindow::FindPrevious);
        }
    }

    ribbon::RibbonGroup* mode = tab->AddGroup(QStringLiteral("mode"), tr("Mode"), false);
    // The group is exclusive, so checking one mode unchecks the previous one and at most one is
    // active.
    m_modeGroup = new QActionGroup(this);
    m_modeGroup->setExclusive(true);
    // Makes a checkable mode button that works in graphical views and joins it to the exclusive
    // group. The four results are kept in members, so that a mode can be set from code as well as
    // by a click.
    const auto addMode = [this, mode](const QString& id, const QString& icon, const QString& text,
                                      const QKeySequence& key) {
        QAction* action = AddUnboundCommand(mode, id, icon, text, {kInGraphicalView}, key);
        action->setCheckable(true);
        m_modeGroup->addAction(action);
        return action;
    };
    m_selectModeAction = addMode("SelectMode", "cursor.png", tr("Select"), GetFixedCommandKey("Esc"));
    m_panModeAction = addMode("PanMode", "hand.png", tr("Pan"), GetFixedCommandKey("Ctrl+Shift+A"));
    m_zoomModeAction = addMode("ZoomMode", "zoom.png", tr("Zoom"), GetFixedCommandKey("Ctrl+Shift+Z"));
    m_splitModeAction = addMode("SplitMode", "layouts_split.png", tr("Split"), GetFixedCommandKey("Ctrl+Shift+S"));

    ribbon::RibbonGroup* views = tab->AddGroup(QStringLiteral("views"), tr("Views"), false);
    // The order of this list fixes the shortcuts: the first class gets Ctrl+1 and the seventh
    // Ctrl+7. Inserting a class in the middle shifts the keys of those after it.
    const boost::uuids::uuid viewClasses[] = {
        presentation::MassHaulViewSettings::ClassId(),      presentation::MassCurveViewSettings::ClassId(),
        presentation::TimeLocationViewSettings::ClassId(),  presentation::GanttViewSettings::ClassId(),
        presentation::ResourceGraphViewSettings::ClassId(), presentation::MapViewSettings::ClassId(),
        presentation::ChartViewSettings::ClassId(),
    };
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    int viewNumber = 1;
    for (const boost::uuids::uuid& classId : viewClasses) {
        const QString shortName = GetShortClassName(classId);
        // Cuts the 8 letters of "Settings" off the end to get the view's id. The short name
        // GanttViewSettings has 17 letters, so the first 9 remain: GanttView. A class added to the
        // list has to end the same way, or its id comes out wrong.
        const QString id = shortName.left(shortName.size() - 8);
        const QString key = QStringLiteral("Ctrl+%1").arg(viewNumber++);
        // The byte array made by toLatin1 lives until the end of the full expression, so the
        // pointer stays valid during the call.
        QAction* action = AddRibbonAction(views, classes.GetIcon(classId, true), classes.GetName(classId, false),
                                          [id] { LogUnboundCommand(id); }, -1,
                                          OptionalKey(GetFixedCommandKey(key.toLatin1().constData())));
        RegisterCommand(id, action, {kInDocument});
        MarkUnbound(action);
    }
    AddUnboundCommand(views, "ViewSettings", "application_edit.png", tr("View settings"), {kInGraphicalView}, {});

    ribbon::RibbonGroup* dates = tab->AddGroup(QStringLiteral("dates"), tr("Dates"), false);
    // The widget is only created and placed here. Checking the dates and storing them in the
    // project are the work of the handlers in ConnectProjectCommands.
    m_dateSpanWidget = new DateSpanWidget(this);
    QAction* statusDates = dates->AddLabeledWidget(MakeIcon("outlook_calendar_week.png"), tr("Status:"),
                                                   m_dateSpanWidget, -1);
    statusDates->setText(tr("Status"));
    RegisterCommand("StatusDateSpan", statusDates, {kInDocument});
}

// Builds the tab from a table: a row is a ribbon group and a class in it becomes a button. To
// offer another class, add its id to a row; AddInsertCommands derives the ids, texts and icons
// from it.
void MainWindow::CreateInsertTab()
{
    ribbon::RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("insert"), tr("Insert"));
    // One ribbon group of the tab. The object name is fixed Latin text and the title is
    // translated, so code that has to recognise a group needs the former.
    struct InsertGroup {
        const char* objectName;
        QString title;
        std::vector<boost::uuids::uuid> classIds;
        // The context shared by the commands of the group. The graphics classes need a graphical
        // view, while the other rows need just a document.
        QString context;
    };
    const InsertGroup groups[] = {
        {"location", tr("Locations"),
         {domain::Location::ClassId(), domain::Intersection::ClassId(), domain::UsageBreak::ClassId()}, kInDocument},
        {"maps", tr("Maps"), {presentation::WmsMap::ClassId(), presentation::TileMap::ClassId()}, kInDocument},
        {"tasks", tr("Tasks"), {domain::Material::ClassId(), domain::Task::ClassId(), domain::Haul::ClassId()},
         kInDocument},
        {"schedule", tr("Schedule"),
         {domain::Resource::ClassId(), domain::HaulResource::ClassId(), domain::Calendar::ClassId(),
          domain::Baseline::ClassId()},
         kInDocument},
        {"presentation", tr("Presentation"),
         {presentation::LocationLayout::ClassId(), presentation::Filter::ClassId()}, kInDocument},
        {"datasets", tr("Datasets"),
         {presentation::MassCurve::ClassId(), presentation::Chart::ClassId(), presentation::Report::ClassId()},
         kInDocument},
        {"graphics", tr("Graphics"),
         {presentation::Polygon::ClassId(), presentation::Image::ClassId(), presentation::Line::ClassId(),
          presentation::Rectangle::ClassId(), presentation::Ellipse::ClassId(), presentation::TextBox::ClassId()},
         kInGraphicalView},
    };
    for (const InsertGroup& group : groups) {
        ribbon::RibbonGroup* ribbonGroup = tab->AddGroup(QString::fromLatin1(group.objectName), group.title, false);
        for (const boost::uuids::uuid& classId : group.classIds) {
            AddInsertCommands(classId, ribbonGroup, group.context);
        }
    }
}

// Registers two commands for a class, both marked as unbound. For the short name Task they are
// InsertTask, which gets a ribbon button, and NewTask, which gets none and is reached through the
// ActionManager by its id.
void MainWindow::AddInsertCommands(const boost::uuids::uuid& classId, ribbon::RibbonGroup* group,
                                   const QString& context)
{
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    const QString shortName = GetShortClassName(classId);
    const QString name = classes.GetName(classId, false);
    const QIcon icon = MakeOverlayIcon(classes.GetIcon(classId, true), MakeIcon("bullet_add.png"), 1.0);

    const QString insertId = QStringLiteral("Insert%1").arg(shortName);
    QAction* insert = AddRibbonAction(group, icon, tr("Insert %1").arg(name),
                                      [insertId] { LogUnboundCommand(insertId); });
    // QAction derives the icon text from the full text unless it is set. With it the short form is
    // the bare class name, while the action's text keeps "Insert" in front.
    insert->setIconText(name);
    RegisterCommand(insertId, insert, {context});
    MarkUnbound(insert);

    const QString newId = QStringLiteral("New%1").arg(shortName);
    // No ribbon group holds this action, so the window is its parent and keeps it alive.
    auto* create = new QAction(icon, tr("New %1").arg(name), this);
    connect(create, &QAction::triggered, this, [newId] { LogUnboundCommand(newId); });
    RegisterCommand(newId, create, {context});
    MarkUnbound(create);
}

// Adds a Show and a Hide button for the objects of a class, for example ShowHaul and HideHaul for
// the short name Haul. The texts use the plural name, because the commands address the class and
// not a single object.
void MainWindow::AddVisibilityCommands(const boost::uuids::uuid& classId, ribbon::RibbonGroup* group,
                                       const QString& context)
{
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    const QString shortName = GetShortClassName(classId);
    const QString names = classes.GetName(classId, true);
    const QIcon& icon = classes.GetIcon(classId, true);
    const struct {
        QString id;
        QString text;
        const char* overlay;
    } commands[] = {
        {QStringLiteral("Show%1").arg(shortName), tr("Show %1").arg(names), "eye.png"},
        {QStringLiteral("Hide%1").arg(shortName), tr("Hide %1").arg(names), "eye-close.png"},
    };
    for (const auto& command : commands) {
        // A local copy is taken so that the handler can capture the id by value; the table it
        // comes from is gone when the function returns.
        const QString id = command.id;
        QAction* action = AddRibbonAction(group, MakeOverlayIcon(icon, MakeIcon(command.overlay), 0.5), command.text,
                                          [id] { LogUnboundCommand(id); });
        RegisterCommand(id, action, {context});
        MarkUnbound(action);
    }
}

// Makes the buttons of the Project tab, all of them unbound. ConnectProjectCommands gives each its
// work by the same id, so an id changed here has to be changed there too.
void MainWindow::CreateProjectTab()
{
    ribbon::RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("project"), tr("Project"));
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();

    // The titles of this group and of the task and haul groups come from the class table, singular
    // for the project and plural for the other two, so they match the class names used elsewhere
    // in the window.
    ribbon::RibbonGroup* project =
        tab->AddGroup(QStringLiteral("project"), classes.GetName(domain::Project::ClassId(), false), false);
    AddUnboundCommand(project, "ProjectProperties", "application_form_edit.png", tr("Project properties"),
                      {kInDocument}, {});
    AddUnboundCommand(project, "Analyze", "error_checking.png", tr("Analyze"), {kInGlobal}, {});
    AddUnboundCommand(project, "SetDefaultCalendar", "calendar_valid.png", tr("Set default calendar"), {kInDocument},
                      {});

    ribbon::RibbonGroup* task =
        tab->AddGroup(QStringLiteral("task"), classes.GetName(domain::Task::ClassId(), true), false);
    // Kept in a member, unlike the other commands of this tab, which are reached through their
    // ids.
    m_calculateTimingsAction = AddUnboundCommand(task, "CalculateTimings", "calculate_timings.png",
                                                 tr("Calculate timings"), {kInDocument}, {});
    // Commands that work on the selection use the Object context and those that concern the whole
    // project use Document. The context does not say of which class the selected objects are, so
    // the handlers still filter for tasks.
    AddUnboundCommand(task, "SplitTasksByStation", "layouts_split.png", tr("Split tasks by station"), {kInObject}, {});
    AddUnboundCommand(task, "SplitTasksInIntervals", "multisplit.png", tr("Split tasks into intervals"), {kInObject},
                      {});
    AddUnboundCommand(task, "SplitTasksByPercentage", "layouts_split_vertical.png", tr("Split tasks by percentage"),
                      {kInObject}, {});
    AddUnboundCommand(task, "MergeTasks", "sql-join-outer.png", tr("Merge tasks"), {kInObject}, {});
    AddUnboundCommand(task, "ChainTasks", "link.png", tr("Chain tasks"), {kInObject}, {});
    AddUnboundCommand(task, "DependencyCreator", "dependency_creator.png", tr("Dependency creator"), {kInDocument}, {});
    AddUnboundCommand(task, "AddToSumTask", "add_to_sumtask.png", tr("Add to summary task"), {kInObject}, {});

    ribbon::RibbonGroup* haul =
        tab->AddGroup(QStringLiteral("haul"), classes.GetName(domain::Haul::ClassId(), true), false);
    AddUnboundCommand(haul, "CalculateHauls", "calculator.png", tr("Calculate hauls"), {kInDocument},
                      GetFixedCommandKey("Ctrl+Shift+H"));
    AddUnboundCommand(haul, "DeleteHauls", "remove_hauls.png", tr("Delete hauls"), {kInObject}, {});

    ribbon::RibbonGroup* actuals = tab->AddGroup(QStringLiteral("actuals"), tr("Actuals"), false);
    AddUnboundCommand(actuals, "RemoveActuals", "delete.png", tr("Delete all actuals"), {kInDocument}, {});
    AddUnboundCommand(actuals, "RemoveActualHauls", "delete.png", tr("Delete all actual hauls"), {kInDocument}, {});

    ribbon::RibbonGroup* baselines = tab->AddGroup(QStringLiteral("baselines"), tr("Baselines"), false);
    AddUnboundCommand(baselines, "UpdateBaseline", "update_baseline.png", tr("Update baseline"), {kInDocument}, {});
    AddUnboundCommand(baselines, "SetProjectBaseline", "baseline_valid.png", tr("Set project baseline"), {kInDocument},
                      {});

    ribbon::RibbonGroup* filters = tab->AddGroup(QStringLiteral("filters"), tr("Filters"), false);
    AddUnboundCommand(filters, "AddToFilter", "add_to_filter.png", tr("Add to filter"), {kInObject}, {});
}

void MainWindow::CreateDataTab()
{
    ribbon::RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("data"), tr("Data"));
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();

    ribbon::RibbonGroup* sheets = tab->AddGroup(QStringLiteral("sheets"), tr("Sheets"), false);
    // The sheet buttons follow the list kept by the settings, so a class added there appears here
    // without a change. The id is the short name with "View" appended, such as TaskView for Task.
    // The view ids of the Home tab end the same way, so the two sets must not produce the same id.
    for (const boost::uuids::uuid& classId : presentation::Settings::GetObjectGridClassIds()) {
        const QString id = QStringLiteral("%1View").arg(GetShortClassName(classId));
        QAction* action = AddRibbonAction(sheets, classes.GetIcon(classId, true), classes.GetName(classId, true),
                                          [id] { LogUnboundCommand(id); });
        RegisterCommand(id, action, {kInDocument});
        MarkUnbound(action);
    }

    ribbon::RibbonGroup* cells = tab->AddGroup(QStringLiteral("cells"), tr("Cells"), false);
    // Expanding and collapsing work in grids and in the project view, so these four commands are
    // registered for both contexts, while the rest of the group needs a grid.
    const QStringList gridOrTree{kInGrid, kInProjectView};
    AddUnboundCommand(cells, "ExportToExcel", "excel_exports.png", tr("Export to Excel"), {kInGrid}, {});
    AddUnboundCommand(cells, "ExpandAll", "expand_all.png", tr("Expand all"), gridOrTree, {});
    AddUnboundCommand(cells, "CollapseAll", "collapse_all.png", tr("Collapse all"), gridOrTree, {});
    // In this text the last plus sign is the key itself and the ones before it are separators. The
    // next line does the same with the minus key.
    AddUnboundCommand(cells, "Expand", "plus.png", tr("Expand"), gridOrTree, GetFixedCommandKey("Alt+Shift++"));
    AddUnboundCommand(cells, "Collapse", "minus.png", tr("Collapse"), gridOrTree, GetFixedCommandKey("Alt+Shift+-"));
    AddUnboundCommand(cells, "InsertRow", "table-insert-row.png", tr("Insert row"), {kInGrid}, GetFixedCommandKey("Ins"));
    // Delete keeps the standard Delete key: in a grid with selected objects
    // both commands are enabled, and a shared key would fire neither.
    AddUnboundCommand(cells, "DeleteRow", "table-delete-row.png", tr("Delete row"), {kInGrid},
                      GetFixedCommandKey("Ctrl+Shift+Del"));
    AddUnboundCommand(cells, "InsertColumn", "table-insert-column.png", tr("Insert column"), {kInGrid}, {});
    AddUnboundCommand(cells, "DeleteColumn", "table-delete-column.png", tr("Delete column"), {kInGrid}, {});
    AddUnboundCommand(cells, "SortAscending", "sort_asc_az.png", tr("Sort ascending"), {kInGrid}, {});
    AddUnboundCommand(cells, "SortDescending", "sort_desc_az.png", tr("Sort descending"), {kInGrid}, {});
    AddUnboundCommand(cells, "ClearSort", "sort_delete.png", tr("Clear sort"), {kInGrid}, {});
    AddUnboundCommand(cells, "Indent", "text_indent.png", tr("Indent"), {kInGrid}, GetFixedCommandKey("Alt+Shift+Right"));
    AddUnboundCommand(cells, "Outdent", "text_indent_remove.png", tr("Outdent"), {kInGrid},
                      GetFixedCommandKey("Alt+Shift+Left"));
    // Wrapping is a state that is on or off, so the returned action is made checkable. It is still
    // unbound like its neighbours.
    AddUnboundCommand(cells, "WrapText", "word_wrap.png", tr("Wrap text"), {kInGrid}, {})->setCheckable(true);

    ribbon::RibbonGroup* veyra = tab->AddGroup(QStringLiteral("importexport"), tr("Veyra3D"), false);
    AddUnboundCommand(veyra, "VeyraConnect", "connect.png", tr("Connect"), {kInDocument}, {});
    AddUnboundCommand(veyra, "VeyraDisconnect", "disconnect.png", tr("Disconnect"), {kInDocument}, {});
    AddUnboundCommand(veyra, "VeyraSites", "veyra_sites.png", tr("Sites"), {kInDocument}, {});
    AddUnboundCommand(veyra, "VeyraItems", "items.png", tr("Metadata"), {kInDocument}, {});
    AddUnboundCommand(veyra, "VeyraHauls", "cartivo_import.png", tr("Import Hauls"), {kInDocument}, {});
}

void MainWindow::CreateViewTab()
{
    ribbon::RibbonTab* tab = m_ribbon->AddTab(QStringLiteral("view"), tr("View"));
    // The group is added without commands and kept in a member, because its boxes are filled in
    // separately from the other groups.
    m_panesGroup = tab->AddGroup(QStringLiteral("show"), tr("Panes"), false);
    // Its boxes have no pictures: collapsed, the group shows the panes'.
    m_panesGroup->SetIcon(MakeIcon(QStringLiteral("application_side_tree.png")));

    ribbon::RibbonGroup* zoom = tab->AddGroup(QStringLiteral("zoom"), tr("Zoom"), false);
    AddUnboundCommand(zoom, "DefaultZoom", "zoom_actual_equal.png", tr("Default zoom"), {kInGraphicalView},
                      GetFixedCommandKey("Ctrl+0"));
    AddUnboundCommand(zoom, "ZoomIn", "zoom_in.png", tr("Zoom in"), {kInGraphicalView},
                      GetStandardCommandKey(QKeySequence::ZoomIn));
    AddUnboundCommand(zoom, "ZoomOut", "zoom_out.png", tr("Zoom out"), {kInGraphicalView},
                      GetStandardCommandKey(QKeySequence::ZoomOut));
    AddUnboundCommand(zoom, "ZoomToSelection", "zoom_fit.png", tr("Zoom to selection"), {kInGraphicalView}, {});

    ribbon::RibbonGroup* layout = tab->AddGroup(QStringLiteral("layout"), tr("Layout"), false);
    AddUnboundCommand(layout, "SaveWindowLayout", "layout_add.png", tr("Save window layout"), {kInGlobal}, {});
    QAction* apply = layout->AddMenuAction(MakeIcon("layout.png"), tr("Apply window layout"), -1);
    // setMenu does not take ownership, so the window is the menu's parent. The menu starts empty.
    apply->setMenu(new QMenu(this));
    // Registered but not marked as unbound: the button opens its menu, and the work belongs to the
    // entries placed in it.
    RegisterCommand("ApplyWindowLayout", apply, {kInGlobal});
    AddUnboundCommand(layout, "ManageWindowLayouts", "layout_edit.png", tr("Manage window layouts"), {kInGlobal}, {});
    // Bound directly to the window's own function, so unlike its neighbours it needs no later
    // binding.
    RegisterCommand("ResetWindowLayout",
                    AddRibbonAction(layout, MakeIcon("reset_windows_position.png"), tr("Reset window layout"),
                                    [this] { ResetWindowLayout(); }),
                    {kInGlobal});

    ribbon::RibbonGroup* graphics = tab->AddGroup(QStringLiteral("graphics"), tr("Graphics"), false);
    AddUnboundCommand(graphics, "BringToFront", "shape_move_front.png", tr("Bring to front"), {kInGraphicalView}, {});
    AddUnboundCommand(graphics, "SendToBack", "shape_move_back.png", tr("Send to back"), {kInGraphicalView}, {});
    AddUnboundCommand(graphics, "BringForward", "shape_move_forwards.png", tr("Bring forward"), {kInGraphicalView}, {});
    AddUnboundCommand(graphics, "SendBackward", "shape_move_backwards.png", tr("Send backward"), {kInGraphicalView},
                      {});
    // These ids carry no class name. The loop below adds ids that do, such as ShowTask, so the two
    // kinds do not collide.
    AddUnboundCommand(graphics, "Show", "eye.png", tr("Show"), {kInGraphicalView}, {});
    AddUnboundCommand(graphics, "Hide", "eye-close.png", tr("Hide"), {kInGraphicalView}, {});
    AddUnboundCommand(graphics, "Lock", "lock.png", tr("Lock"), {kInGraphicalView}, {});
    AddUnboundCommand(graphics, "Unlock", "lock-unlock.png", tr("Unlock"), {kInGraphicalView}, {});
    // Five classes with two commands each add ten buttons to this group, in the order of the list.
    for (const boost::uuids::uuid& classId : {domain::Location::ClassId(), domain::Intersection::ClassId(),
                                              domain::Task::ClassId(), domain::Dependency::ClassId(),
                                              domain::Haul::ClassId()}) {
        AddVisibilityCommands(classId, graphics, kInGraphicalView);
    }

    // This command has no place in the ribbon: it is registered under its id and owned by the
    // window. Its handler is given here, so it is not marked as unbound.
    auto* exportHauls = new QAction(MakeIcon("missing.png"), tr("Export Hauls 3D"), this);
    connect(exportHauls, &QAction::triggered, this, [this] { m_commands->ExportHauls3D(); });
    RegisterCommand("ExportHauls3D", exportHauls, {kInDocument});
}

} // namespace hl::gui
