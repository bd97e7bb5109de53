/*
 * Pools parsed documents by their html: Offer adds to a text's list and Take removes from it.
 * Offers are accepted only while a Scope lives, and the end of the outermost one runs EndScope.
 */
#include "gui/framework/TextDocumentRecycler.h"

#include <QFont>
#include <QTextDocument>

#include <utility>

namespace hl::gui {

// m_outermost is read before the body sets the flag, so a nested scope finds it true and leaves
// the ending to the outer one.
TextDocumentRecycler::Scope::Scope(TextDocumentRecycler& recycler)
    : m_recycler(recycler)
    , m_outermost(!recycler.m_collecting)
{
    m_recycler.m_collecting = true;
}

TextDocumentRecycler::Scope::~Scope()
{
    if (m_outermost) {
        m_recycler.m_collecting = false;
        m_recycler.EndScope();
    }
}

TextDocumentRecycler::TextDocumentRecycler() = default;

TextDocumentRecycler::~TextDocumentRecycler() = default;

void TextDocumentRecycler::EndScope()
{
    for (auto entry = m_documents.begin(); entry != m_documents.end();) {
        // A text offered in one scope keeps its emptied list; if the next scope passes without an
        // offer of it, the entry is erased.
        if (entry->second.offered) {
            entry->second.documents.clear();
            entry->second.offered = false;
            ++entry;
        } else {
            entry = m_documents.erase(entry);
        }
    }
}

void TextDocumentRecycler::Offer(const QString& html, std::unique_ptr<QTextDocument> document)
{
    if (m_collecting && document) {
        Kept& kept = m_documents[html];
        kept.offered = true;
        kept.documents.push_back(std::move(document));
    }
}

std::unique_ptr<QTextDocument> TextDocumentRecycler::Take(const QString& html)
{
    const auto found = m_documents.find(html);
    if (found == m_documents.end() || found->second.documents.empty()) {
        return nullptr;
    }
    std::unique_ptr<QTextDocument> document = std::move(found->second.documents.back());
    found->second.documents.pop_back();
    // A new document takes the application's font as it is now.
    if (document->defaultFont() != QFont()) {
        // The document has already left the list, so it is deleted here; others of that text stay.
        return nullptr;
    }
    return document;
}

} // namespace hl::gui
