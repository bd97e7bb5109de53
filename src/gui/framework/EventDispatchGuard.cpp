/*
 * Turns exceptions caught around event dispatches into a log entry and a message box, so that the
 * event loop can go on. HandleDispatchException is the outer layer: it first lets
 * HandleProgramException sort out the program's own types and then deals with other standard
 * exceptions itself. Both report a handled exception by returning false, which becomes the result
 * of the dispatch.
 */
#include "gui/framework/EventDispatchGuard.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ExceptionCodeTranslator.h"
#include "gui/framework/RunGuarded.h"

#include "date/Exception.h"
#include "domain/Exception.h"
#include "importexport/Exception.h"
#include "serialization/Exception.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QMessageBox>

#include <exception>

namespace hl::gui {

namespace {

// The log names the type, then the user text and, for coded exceptions, the
// code's name.
void ReportCaughtException(const char* typeName, const QString& userText, const char* codeName)
{
    // Gui exceptions carry no code and pass null here.
    if (codeName) {
        HL_LOG(warning) << typeName << ": " << userText.toStdString() << " (" << codeName << ")";
    } else {
        HL_LOG(warning) << typeName << ": " << userText.toStdString();
    }
    ShowMessageBox(QMessageBox::Warning, userText);
}

} // namespace

bool HandleProgramException(std::exception_ptr thrown)
{
    try {
        // Rethrowing is how the stored exception gets its type back for the handlers below. There
        // is no catch-all, so a type without a handler leaves this function and reaches the
        // caller.
        std::rethrow_exception(thrown);
    } catch (const utils::UserCancelledException&) {
    } catch (const Exception& caught) {
        ReportCaughtException("hl::gui::Exception", caught.GetMessage(), nullptr);
    } catch (const domain::Exception& exception) {
        // The box shows the translated text, while what() goes to the log as the code's name.
        ReportCaughtException("hl::domain::Exception", ExceptionCodeTranslator::GetString(exception), exception.what());
    } catch (const date::Exception& exception) {
        ReportCaughtException("hl::date::Exception", ExceptionCodeTranslator::GetString(exception), exception.what());
    } catch (const importexport::Exception& exception) {
        ReportCaughtException(
            "hl::importexport::Exception", ExceptionCodeTranslator::GetString(exception), exception.what());
    } catch (const serialization::Exception& exception) {
        ReportCaughtException(
            "hl::serialization::Exception", ExceptionCodeTranslator::GetString(exception), exception.what());
    }
    return false;
}

bool HandleDispatchException(std::exception_ptr thrown)
{
    try {
        // An exception not handled in there is thrown out of this call and lands in the handler
        // below, unless it is no standard exception.
        return HandleProgramException(thrown);
    } catch (const std::exception& exception) {
        // A failure that no layer turned into the program's own: the work is
        // abandoned, the program goes on.
        HL_LOG(error) << "std::exception: " << exception.what();
        ShowMessageBox(QMessageBox::Critical, QString::fromUtf8(exception.what()));
    }
    return false;
}

} // namespace hl::gui
