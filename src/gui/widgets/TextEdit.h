#pragma once

// The editor of texts that may hold placeholders: a single line, plain
// multi-line or rich text with a formatting tool bar, and below it the
// "Fields:" row that inserts the placeholders the text's class offers.
// ReplacePlaceholders (gui/framework/Placeholders.h) expands such texts for
// labels, printed headers and footers, text boxes and names.

#include <QString>
#include <QWidget>

#include <boost/uuid/uuid.hpp>

class QAction;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace hl::domain {
class Object;
}

namespace hl::gui {

class ColorToolButton;

class TextEdit : public QWidget {
    Q_OBJECT

public:
    enum Type : int {
        SingleLine = 0,
        PlainText = 1,
        RichText = 2,
    };

    // The class id names the class whose properties the "Fields:" list
    // offers; the nil id means a page text (header or footer): the list
    // then offers the page and document placeholders and the project's
    // properties.
    TextEdit(Type type, const boost::uuids::uuid& classId, QWidget* parent = nullptr);
    TextEdit(const QString& text, Type type, const boost::uuids::uuid& classId, QWidget* parent = nullptr);

    // Rich text as HTML, and "" for a rich text without any text.
    QString GetText() const;
    void SetText(const QString& text);

    QTextEdit* GetTextEdit() const { return m_textEdit; }
    QLineEdit* GetLineEdit() const { return m_lineEdit; }
    QComboBox* GetFieldsComboBox() const { return m_fieldsComboBox; }
    // Inserts the placeholder of the current "Fields:" entry at the cursor.
    void InsertField();


Q_SIGNALS:
    // The text changed, by the user or by SetText.
    void TextChanged();

protected:
    virtual void OnTextChanged();

private:
    void BuildToolBar(QToolBar& toolBar);
    void BuildFieldsRow(const boost::uuids::uuid& classId);
    void MergeFormat(const QTextCharFormat& format);
    void OnCurrentCharFormatChanged(const QTextCharFormat& format);
    void InsertLink();
    void InsertImage();

    QFontComboBox* m_fontComboBox = nullptr;
    QComboBox* m_fontSizeComboBox = nullptr;
    QAction* m_boldAction = nullptr;
    QAction* m_italicAction = nullptr;
    QAction* m_underlineAction = nullptr;
    QAction* m_strikeoutAction = nullptr;
    ColorToolButton* m_colorButton = nullptr;
    QAction* m_linkAction = nullptr;
    QAction* m_imageAction = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QComboBox* m_fieldsComboBox = nullptr;
    bool m_richText = false;
};

} // namespace hl::gui
