#pragma once

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QTextDocument;

namespace hl::gui {

// Keeps the documents of the text boxes that a rebuild of a view removes
// and hands them to the boxes it makes again with the same text, so that a
// rebuild after an edit parses no text that stayed as it was. Boxes offer
// only documents still as parsed from their text; what is not taken again
// goes at the end of the rebuild.
class TextDocumentRecycler {
public:
    // Documents offered while a scope lives are kept until the outermost
    // scope ends.
    class Scope {
    public:
        explicit Scope(TextDocumentRecycler& recycler);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TextDocumentRecycler& m_recycler;
        bool m_outermost = false;
    };

    TextDocumentRecycler();
    ~TextDocumentRecycler();
    TextDocumentRecycler(const TextDocumentRecycler&) = delete;
    TextDocumentRecycler& operator=(const TextDocumentRecycler&) = delete;

    // Keeps the document parsed from html while a scope lives; otherwise
    // it is deleted.
    void Offer(const QString& html, std::unique_ptr<QTextDocument> document);
    // A kept document of html, or null.
    std::unique_ptr<QTextDocument> Take(const QString& html);

private:
    struct Kept {
        std::vector<std::unique_ptr<QTextDocument>> documents;
        // Offered to in the current scope.
        bool offered = false;
    };

    // Ends a scope: what no box took goes, and the texts offered in it
    // keep their lists for the next one. A rebuild offers thousands of
    // documents of one text; growing that list anew each time, through
    // ever larger blocks, was most of what offering cost.
    void EndScope();

    bool m_collecting = false;
    std::unordered_map<QString, Kept> m_documents;
};

} // namespace hl::gui
