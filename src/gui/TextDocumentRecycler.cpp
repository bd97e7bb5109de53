/*
 * Keeps text documents for reuse under the HTML they were offered with, while a Scope is alive.
 * Offer stores a document, Take hands one back and gives up ownership, and the end of the
 * outermost Scope destroys those left.
 */
#include "gui/TextDocumentRecycler.h"

#include <QFont>
#include <QTextDocument>

#include <utility>

namespace hl::gui {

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
        m_recycler.m_documents.clear();
    }
}

TextDocumentRecycler::TextDocumentRecycler() = default;

TextDocumentRecycler::~TextDocumentRecycler() = default;

void TextDocumentRecycler::Offer(const QString& html, std::unique_ptr<QTextDocument> document)
{
    // Outside a scope the document is not kept and is destroyed with the parameter.
    if (m_collecting && document) {
        m_documents[html].push_back(std::move(document));
    }
}

std::unique_ptr<QTextDocument> TextDocumentRecycler::Take(const QString& html)
{
    const auto found = m_documents.find(html);
    if (found == m_documents.end()) {
        return nullptr;
    }
    std::unique_ptr<QTextDocument> document = std::move(found->second.back());
    found->second.pop_back();
    // No empty list stays in the map, so back() above has an element to take.
    if (found->second.empty()) {
        m_documents.erase(found);
    }
    // A new document takes the application's font as it is now.
    if (document->defaultFont() != QFont()) {
        return nullptr;
    }
    return document;
}

} // namespace hl::gui
