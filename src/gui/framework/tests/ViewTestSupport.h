#pragma once

// What the view tests share: an open gui document holding the domain tests'
// sample plan, made the current document, and a document view that counts
// its update cycles.

#include "DocumentTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/framework/PlaceholderDocumentView.h"

#include "domain/tests/SampleProject.h"

#include <QString>

#include <functional>
#include <memory>

namespace hl::gui::test {

class SampleViewDocument {
public:
    // A new document, current while this lives, with the sample plan as its
    // second step.
    SampleViewDocument();
    ~SampleViewDocument();

    Document& GetDocument() { return *m_document; }
    domain::Project& GetProject() { return *m_document->GetProject(); }
    const domain::test::SampleProject& GetSample() const { return m_sample; }

    // Runs the edit in one gui transaction committed under the description.
    void Edit(const QString& description, const std::function<void()>& edit);
    int GetUndoCount() const;
    // A path in the document's own test account.
    QString GetPath(const QString& name) const { return m_account.GetPath(name); }

private:
    DocumentTestAccount m_account;
    std::unique_ptr<Document> m_document;
    domain::test::SampleProject m_sample;
};

// A placeholder view that counts its full updates.
class CountingDocumentView : public PlaceholderDocumentView {
public:
    using PlaceholderDocumentView::PlaceholderDocumentView;
    void Update() override
    {
        ++updates;
        PlaceholderDocumentView::Update();
    }

    int updates = 0;
};

} // namespace hl::gui::test
