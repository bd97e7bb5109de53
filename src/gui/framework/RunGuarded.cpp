/*
 * Turns caught exceptions into message boxes and, for unexpected ones, log entries. The
 * ShowException overloads show the translated text of the program's own exceptions as a warning,
 * while HandleGuardedFailure logs the details and shows only the general text. Both end in
 * ShowMessageBox, which does nothing off the gui thread, so there the log entry is the only trace
 * of a failure.
 */
#include "gui/framework/RunGuarded.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ExceptionCodeTranslator.h"
#include "gui/framework/Shell.h"

#include "date/Exception.h"
#include "domain/Exception.h"
#include "importexport/Exception.h"
#include "serialization/Exception.h"
#include "utils/Logging.h"

#include <QMessageBox>

#include <boost/exception/diagnostic_information.hpp>

namespace hl::gui {

void ShowMessageBox(int icon, const QString& text)
{
    if (!IsGuiThread()) {
        return;
    }
    // Created with new because open() returns at once and the box must outlive this call.
    auto* box = new QMessageBox(static_cast<QMessageBox::Icon>(icon), QString(), text, QMessageBox::Ok,
                                GetMainWidget());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ShowException(const date::Exception& exception)
{
    ShowMessageBox(QMessageBox::Warning, ExceptionCodeTranslator::GetString(exception));
}

void ShowException(const domain::Exception& exception)
{
    ShowMessageBox(QMessageBox::Warning, ExceptionCodeTranslator::GetString(exception));
}

void ShowException(const importexport::Exception& exception)
{
    ShowMessageBox(QMessageBox::Warning, ExceptionCodeTranslator::GetString(exception));
}

void ShowException(const serialization::Exception& exception)
{
    ShowMessageBox(QMessageBox::Warning, ExceptionCodeTranslator::GetString(exception));
}

void HandleGuardedFailure(const QString& failureText, std::exception_ptr exception)
{
    try {
        // Rethrowing is the way to get at the type again. The boost handler stands first so that
        // an exception with both bases is logged with its full diagnostics.
        std::rethrow_exception(exception);
    } catch (const boost::exception& caught) {
        HL_LOG(error) << failureText.toStdString() << ": " << boost::diagnostic_information(caught);
    } catch (const std::exception& caught) {
        HL_LOG(error) << failureText.toStdString() << ": " << caught.what();
    }
    ShowMessageBox(QMessageBox::Critical, failureText);
}

} // namespace hl::gui
