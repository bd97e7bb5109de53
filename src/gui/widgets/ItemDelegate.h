#pragma once

// Paints and edits the cells of every table and tree: from an editor type
// (a Qt meta-type id, 0 for the type of the cell's value) it picks the
// editor, loads the value into it and writes it back, draws check boxes,
// colour swatches, class icons, tree markers and the placeholder of empty
// cells, and ends edits by key with a hint where to move next.

#include "gui/framework/InputReading.h"
#include "gui/framework/ValueTypes.h"

#include <QFontComboBox>
#include <QStyledItemDelegate>

#include <boost/container_hash/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

class QTableView;
class QTreeView;

namespace hl::domain {
class Object;
} // namespace hl::domain

namespace hl::gui {

using ClassIdSet = std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>>;

// The delegate's font editor; a class of its own so that writing back can
// tell it from other combo boxes.
class HackFontComboBox : public QFontComboBox {
    Q_OBJECT

public:
    using QFontComboBox::QFontComboBox;
};

class ItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The hints of EditorClosed.
    enum MoveHint : int {
        MoveRight = 1,
        MoveLeft = 2,
        MoveDown = 3,
        MoveUp = 4,
    };
    enum PlaceholderMode : int {
        NoPlaceholder = 0,
        PlaceholderInLastRow = 1,
        PlaceholderEverywhere = 2,
    };

    explicit ItemDelegate(QObject* parent = nullptr);
    ~ItemDelegate() override;

    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    // The type, or the user type of the cell's edit value when it is 0.
    int GetType(const QModelIndex& index) const;

    void SetClassIds(const ClassIdSet& classIds) { m_classIds = classIds; }
    // The set, or the class of the cell's own object reference when empty.
    ClassIdSet GetClassIds(const QModelIndex& index) const;
    void SetObjectFilter(std::function<bool(const domain::Object&)> filter) { m_objectFilter = std::move(filter); }
    const std::function<bool(const domain::Object&)>& GetObjectFilter() const { return m_objectFilter; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    void SetOptions(const OptionMap& options) { m_options = options; }
    // The texts numbered 0, 1, 2 ... in list order.
    void SetOptions(const QStringList& options);
    const OptionMap& GetOptions() const { return m_options; }
    void SetNoneText(const std::string& text) { m_noneText = text; }
    const std::string& GetNoneText() const { return m_noneText; }
    void SetWrapText(bool wrap, const QModelIndex& index = QModelIndex());
    bool GetWrapText() const { return m_wrapText; }

    // Plain settings: false opens no editor and shows no placeholder.
    std::optional<bool> m_editable;
    int m_placeholderMode = PlaceholderInLastRow;
    // Whether a new editor's text starts selected.
    bool m_selectAll = true;

    // Where the check box and the decoration of a cell drawn in the
    // rectangle lie.
    QRect GetCheckRect(const QRect& cellRect, const QModelIndex& index) const;
    QRect GetDecorationRect(const QRect& cellRect, const QModelIndex& index) const;
    // The tool tip of the cell at the position (in the view's viewport): the
    // meaning of a row-hierarchy marker, the whole text of a text cut to fit,
    // or the lines of a list; empty when the cell needs none.
    QString MakeCellToolTip(const QPoint& position, const QStyleOptionViewItem& option,
        const QModelIndex& index) const;

    // The text read as a value of the cell's type, the cell's value serving
    // as the model of it (the delegate's option texts for integer cells);
    // refused with the reason when it does not read as the type.
    Reading<QVariant> ReadText(const QString& text, const QModelIndex& index) const;
    // ReadText's value; invalid when refused.
    QVariant FromText(const QString& text, const QModelIndex& index) const;
    // What the editor holds, read as the cell's type: the value, or the
    // reason it is refused; empty when the editor's text was not changed.
    std::optional<Reading<QVariant>> ReadEditor(QWidget* editor, const QModelIndex& index) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

Q_SIGNALS:
    void EditorClosed(int hint);
    // Emitted instead of writing the model when a check box is toggled and
    // something listens; the listener's answer is the toggle's result.
    bool Toggled(const QModelIndex& index, bool state);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QWidget* CreateTypedEditor(int type, QWidget* parent, const QModelIndex& index) const;
    bool ToggleCheck(QAbstractItemModel* model, const QModelIndex& index);
    void SelectEditorText(QWidget* editor) const;
    void ConnectCommitOnPick(QWidget* editor) const;
    // The value the editor holds for the pairs of editor class and type the
    // delegate knows, or the reason its text is refused; empty leaves the
    // writing to the base.
    std::optional<Reading<QVariant>> ReadTypedValue(QWidget* editor, const QModelIndex& index, int type) const;
    // Whether the edit ends without writing: the text is refused, which the
    // user is told, and the editor keeps it marked.
    bool RefuseEditor(QWidget* editor, const QModelIndex& index) const;
    // False leaves the loading to the base.
    bool LoadTypedValue(QWidget* editor, const QModelIndex& index, int type) const;

    int m_type = 0;
    ClassIdSet m_classIds;
    std::function<bool(const domain::Object&)> m_objectFilter;
    int m_alignment = 0;
    OptionMap m_options;
    std::string m_noneText;
    bool m_wrapText = false;
    QTableView* m_tableView = nullptr;
    QTreeView* m_treeView = nullptr;
};

} // namespace hl::gui
