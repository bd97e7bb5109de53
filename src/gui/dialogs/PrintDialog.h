#pragma once

#include "gui/framework/DialogBase.h"

#include <QPrinter>

class QAction;
class QComboBox;
class QPrintPreviewWidget;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace hl::presentation {
class PrintSettings;
}

namespace hl::gui {

class DocumentView;
class PrintPageTab;

// Previews one document view page by page and prints it on a system
// printer or into a PDF file. The tabs edit the project's print settings,
// each edit an undo step of its own; printer and copies are remembered per
// user, the page range and zoom only while the dialog is open.
class PrintDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    PrintDialog(presentation::PrintSettings& settings, DocumentView& view, QWidget* parent);
    ~PrintDialog() override;

    // Refreshes the controls and prints the preview again.
    void Update() override;

    QPrinter& GetPrinter() { return m_printer; }
    int GetPageCount() const { return m_pageCount; }
    QPrintPreviewWidget* GetPreview() const { return m_preview; }
    QToolButton* GetPrintButton() const { return m_printButton; }
    QComboBox* GetPrinterComboBox() const { return m_printerComboBox; }
    QSpinBox* GetCopiesSpinBox() const { return m_copiesSpinBox; }
    QRadioButton* GetAllPagesButton() const { return m_allPagesButton; }
    QRadioButton* GetPagesButton() const { return m_pagesButton; }
    QLineEdit* GetRangeEdit() const { return m_rangeEdit; }
    QTabWidget* GetTabs() const { return m_tabs; }
    PrintPageTab* GetPageTab() const { return m_pageTab; }
    QSpinBox* GetPageSpinBox() const { return m_pageSpinBox; }
    QComboBox* GetZoomComboBox() const { return m_zoomComboBox; }

protected:
    // Asks for the PDF file in a save-file dialog; empty when cancelled.
    virtual QString AskPdfFileName(const QString& suggested);

private:
    void OnPaintRequested(QPrinter* printer);
    void OnPrinterChosen(int index);
    void OnRangeTextChanged(const QString& text);
    void OnPageChosen(int page);
    void OnZoomTextChanged(const QString& text);
    void UpdateZoomControls(bool setText);
    void Print();
    QWidget* MakePreviewColumn();

    presentation::PrintSettings& m_settings;
    DocumentView& m_view;
    QPrinter m_printer {QPrinter::HighResolution};
    QPrintPreviewWidget* m_preview = nullptr;
    QToolButton* m_printButton = nullptr;
    QComboBox* m_printerComboBox = nullptr;
    QSpinBox* m_copiesSpinBox = nullptr;
    QRadioButton* m_allPagesButton = nullptr;
    QRadioButton* m_pagesButton = nullptr;
    QLineEdit* m_rangeEdit = nullptr;
    QTabWidget* m_tabs = nullptr;
    PrintPageTab* m_pageTab = nullptr;
    QSpinBox* m_pageSpinBox = nullptr;
    QComboBox* m_zoomComboBox = nullptr;
    QAction* m_fitInView = nullptr;
    QAction* m_fitToWidth = nullptr;
    int m_pageCount = 0;
};

} // namespace hl::gui
