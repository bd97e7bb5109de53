#pragma once

// The gui's way to the main window, the open document and its project, and
// a few program-wide lookups. The accessors give null or an empty text when
// there is no main window or no document.

#include "gui/framework/TransactionFlag.h"

#include <QString>

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <memory>

class QObject;
class QWidget;

namespace hl::domain {
class Project;
}
namespace hl::presentation {
class Filter;
class Settings;
}
namespace hl::importexport {
class VeyraConnection;
}

namespace hl::gui {

class Document;
class MainWindow;
class Shell;
class Transaction;

// The main window; its class belongs to the application library, so the
// libraries below it ask it through GetShell.
MainWindow* GetMainWindow();
// What the views, panels and dialogs may ask of the main window, or null.
Shell* GetShell();
// The main window as the parent of dialogs and boxes, or null.
QWidget* GetMainWidget();
// Called by the main window with itself when it is built and with nulls
// when it goes.
void SetMainWindow(MainWindow* window, Shell* shell);
Document* GetDocument();
// Called by the holder of the open document with it, and with null before
// it goes.
void SetCurrentDocument(Document* document);
// The project of the open document, or null when no document is open.
domain::Project* GetProject();
// The presentation root of the open project (its first child of that class).
presentation::Settings* GetSettings();
presentation::Settings* GetSettings(const domain::Project* project);
// The open project's default filter; a project must be open.
presentation::Filter* GetDefaultFilter();
// The open document's cloud site connection.
importexport::VeyraConnection* GetVeyraConnection();
// The start folder of file dialogs.
QString GetWorkingDirectory();

// Whether the calling thread is the application object's thread (false
// without an application object).
bool IsGuiThread();
bool IsObjectThread(const QObject& object);

// A transaction on the open project; fails "GetProject()" when none is open.
std::unique_ptr<Transaction> StartTransaction(TransactionFlags flags = {});

// A path in the program's data folder: "share" beside a "bin" program
// folder, "data" inside any other. The relative path is appended unchanged.
QString GetDataPath(const QString& relativePath);
// The same for a program in the given folder ("/" separators).
QString MakeDataPath(const QString& programFolder, const QString& relativePath);
// A file in the data folder of the user-interface language; with fallBack,
// the English folder when that language has no such folder or file.
QString GetLocalizedDataPath(const QString& fileName, bool fallBack);

// The default locale's stand-alone month names, month 1 to 12.
QString GetMonthName(std::uint8_t month);
QString GetShortMonthName(std::uint8_t month);
QString GetNarrowMonthName(std::uint8_t month);
// The default locale's stand-alone day names, day 0 Sunday to 6 Saturday.
QString GetWeekDayName(std::uint8_t day);
QString GetShortWeekDayName(std::uint8_t day);
QString GetNarrowWeekDayName(std::uint8_t day);

// Whether the object selection dialog may offer to create objects of the class.
bool CanCreateObjectFromClassId(const boost::uuids::uuid& classId);

} // namespace hl::gui
