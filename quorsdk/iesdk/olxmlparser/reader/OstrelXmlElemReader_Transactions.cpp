// The delete actions of a transaction document: the ids of the records a
// measurement session deleted, handed to the listener one action at a time.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "jovsys/jov_time.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kTransactionsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_Transactions";

} // namespace

// A delete action needs a session and a timestamp. The listener is called last, so it never
// receives an action whose ids could not all be read.
void OstrelXmlElemReader::ReadDeleteAction(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTransactionsSource, __LINE__, CJovStringW(u"Dom not valid for DeleteAction"));
    }
    const CJovStringW session = element->GetRequiredAttribute(CJovStringW(u"sessIdRef"));
    const CTime time = element->GetRequiredAttributeTime(CJovStringW(u"timestamp"));
    jov::sys::SystemTime fields;
    if (!time.GetAsSystemTime(fields, true)) {
        Report(kTransactionsSource, __LINE__, severityWarning, CJovStringW(u"Wrong system time for DeleteAction"));
        // A time that cannot be converted costs only a warning. The fields are set back to their
        // defaults, whatever the failed call left in them, and the action is still delivered.
        fields = jov::sys::SystemTime();
    }
    DeleteAction action(session, fields);
    ReadDeleteElements(action, element);
    m_listener->OnDeleteAction(action);
}

void OstrelXmlElemReader::ReadDeleteElements(DeleteAction& action, const jov::XmlElement::Ptr& element) const
{
    const CJovStringW text = element->GetRequiredChild(CJovStringW(u"jov:Elements"))->GetText(CJovStringW());
    // The ids are collected in a local list and moved into the action only when every one of them
    // has been parsed.
    std::vector<DeleteAction::Element> elements;
    SplitDeleteElements(text, elements);
    action.SetElements(std::move(elements));
}

// Turns each id into its type code and its number as plain decimal text: "SUR007" becomes type 24
// and "7". The first id that is not valid ends the whole reading with an error.
void OstrelXmlElemReader::SplitDeleteElements(const CJovStringW& text,
                                              std::vector<DeleteAction::Element>& elements) const
{
    detail::OstrelForEachBlankToken(text.View(), [&](std::u16string_view piece) {
        const CJovStringW token(piece);
        ObjectId id;
        if (!ParseObjectId(token, id)) {
            ThrowError(kTransactionsSource, __LINE__, jov_text::Format(u"OLXML id %s not valid", token.GetString()));
        }
        elements.emplace_back(id.type, jov_text::Format(u"%llu", static_cast<unsigned long long>(id.number)));
        return true;
    });
}

} // namespace jov::ie
