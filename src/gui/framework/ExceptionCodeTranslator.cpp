/*
 * Turns the coded exceptions of the date, domain, import/export and serialization layers into
 * translated user texts. Each layer has a table whose order must follow its exception codes, and
 * each GetString overload picks its text by position through TranslateCodeText. The date overload
 * then fills in the allowed range, and the import/export overload adds the reason and detail
 * messages that the exception carries.
 */
#include "gui/framework/ExceptionCodeTranslator.h"

#include "date/Exception.h"
#include "domain/Exception.h"
#include "importexport/Exception.h"
#include "importexport/OstrelExchangeMessages.h"
#include "serialization/Exception.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <array>
#include <string>
#include <vector>

namespace hl::gui {

namespace {

// Must equal the context spelled out in the tables below, or the lookup finds no translation. The
// tables repeat it as a literal because Qt's lupdate tool reads the source text and cannot follow
// a constant.
constexpr const char* g_translatorContext = "hl::gui::ExceptionCodeTranslator";

// The source text at the code's index; codes start at `first`.
template <std::size_t N>
QString TranslateCodeText(const std::array<const char*, N>& texts, int code, int first)
{
    // Domain codes start at 1, so code 1 gives index 0 and code 18 gives index 17, the last of
    // that table. Code 0 would give -1 and trip the assertion, as would a code added without its
    // text.
    const int index = code - first;
    if (index < 0 || index >= static_cast<int>(N)) {
        HL_ASSERT(false);
    }
    return QCoreApplication::translate(g_translatorContext, texts[static_cast<std::size_t>(index)]);
}

// A bound of the date model in the locale's short date-time form, on the UTC clock.
QString FormatDateBound(int year, int month, int day, int hour, int minute, int second)
{
    // Taking the time as UTC keeps the local time zone from shifting a bound to another hour or
    // day.
    const QDateTime time(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    return QLocale().toString(time, QLocale::ShortFormat);
}

// Indexed from code 0. The first text is the one with placeholders, which GetString fills in.
constexpr std::array<const char*, 4> g_dateCodeTexts {
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Date is out of range (must be between %1 and %2)"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid date"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Start time is later than finish time"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid day of month"),
};

// Indexed from code 1: "Circular dependency" is the ninth text and belongs to code 9. Inserting a
// text in the middle would shift the meaning of the codes after it.
constexpr std::array<const char*, 18> g_domainCodeTexts {
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Start time is later than finish time"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Value can't be negative"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Start station is equal to end station"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Start station is greater than end station"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Start station is greater than or equal to end station"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Center station is greater than end station"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Center station is less than start station"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Value must be positive"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Circular dependency"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Unknown start time and duration"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid hierarchy"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Task dependency conflict"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Value can't be empty"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Quantities can't intersect"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Parent can't be changed"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid geometry"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Incompatible units"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Circular resource group"),
};

// Indexed from code 0, so "Server error" at index 11 belongs to code 11. Some of these texts are
// extended or replaced by GetString when the exception gives a reason.
constexpr std::array<const char*, 15> g_importExportCodeTexts {
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Unknown format"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid station column"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid station span"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid file version"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Export error"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid credentials"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "User is not logged in"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Cannot set account"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Account has not been set"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Cannot set site"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Site has not been set"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Server error"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid ID"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Unknown object"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator",
        "The cloud connection is not configured. Enter the cloud service addresses and the client credential on "
        "the Cloud page of the options, or ask your administrator for the cloud settings file."),
};

// The last two texts are the same because codes 3 and 4 share one message. Both entries are
// needed: with one removed, code 4 would fall outside the table.
constexpr std::array<const char*, 5> g_serializationCodeTexts {
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Object is indestructible"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid field ID"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Invalid field format"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Unsupported file version"),
    QT_TRANSLATE_NOOP("hl::gui::ExceptionCodeTranslator", "Unsupported file version"),
};

} // namespace

QString ExceptionCodeTranslator::GetString(const date::Exception& exception)
{
    const int code = static_cast<int>(exception.GetCode());
    QString text = TranslateCodeText(g_dateCodeTexts, code, 0);
    // The other date texts have no placeholders, so calling arg on them would only make Qt print a
    // warning.
    if (exception.GetCode() == date::ExceptionCode::DATE_OUT_OF_RANGE) {
        // The bounds are written out here and have to be changed together with those of the date
        // model.
        text = text.arg(FormatDateBound(2000, 1, 1, 0, 0, 0), FormatDateBound(2099, 12, 31, 23, 59, 59));
    }
    return text;
}

QString ExceptionCodeTranslator::GetString(const domain::Exception& exception)
{
    return TranslateCodeText(g_domainCodeTexts, static_cast<int>(exception.GetCode()), 1);
}

// Builds the message in steps: the table text, then the reason, then up to 20 detail lines. A
// sign-on refused with a reason returns early and gets no detail lines.
QString ExceptionCodeTranslator::GetString(const importexport::Exception& exception)
{
    QString text = TranslateCodeText(g_importExportCodeTexts, static_cast<int>(exception.GetCode()), 0);
    // Without a reason the table text stands alone, also for refused credentials.
    if (!exception.GetReason().empty()) {
        if (exception.GetCode() == importexport::ExceptionCode::INVALID_CREDENTIALS) {
            // A refused sign-on says why: the service's reason replaces the
            // generic text, which would blame the password for a time-out.
            return QCoreApplication::translate(g_translatorContext, "Sign-on failed: %1")
                .arg(QString::fromStdString(exception.GetReason()));
        }
        // The joining pattern is translated too, so a language can use its own punctuation or
        // order. A server error with the reason "timeout" reads "Server error: timeout". Passing
        // both values in one arg call keeps a "%1" or "%2" inside the reason from being taken for
        // a placeholder.
        text = QCoreApplication::translate(g_translatorContext, "%1: %2")
                   .arg(text, QString::fromStdString(exception.GetReason()));
    }
    // Why the exchange reader or writer refused, in its own words; a long
    // list is cut so that the message still fits the screen.
    constexpr std::size_t shown = 20;
    // An empty list adds nothing to the text.
    const std::vector<std::string> messages = importexport::GetOstrelMessages(exception);
    for (std::size_t i = 0; i < messages.size() && i < shown; ++i) {
        text += QLatin1Char('\n') + QString::fromStdString(messages[i]);
    }
    // With 23 messages the first 20 are listed and the last line says "... and 3 more"; with
    // exactly 20 there is no such line.
    if (messages.size() > shown) {
        text += QLatin1Char('\n')
            + QCoreApplication::translate(g_translatorContext, "... and %1 more").arg(messages.size() - shown);
    }
    return text;
}

// The table text is the whole message here, with nothing to fill in or add.
QString ExceptionCodeTranslator::GetString(const serialization::Exception& exception)
{
    return TranslateCodeText(g_serializationCodeTexts, static_cast<int>(exception.GetCode()), 0);
}

} // namespace hl::gui
