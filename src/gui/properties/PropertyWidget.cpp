/*
 * Shows the properties of one or more objects as a tree of categories and writes an edited value
 * to all of them in one transaction. SetObjects takes the selection, watches the objects for
 * destruction and calls Rebuild, which gets merged rows from MakeCategories and turns them into
 * items with CreateItem. An edit returns through OnItemChanged to WriteProperty, and a
 * zero-interval timer refreshes the tree afterwards. While m_updating is set, changes to items are
 * taken as filling, not as edits.
 */
#include "gui/properties/PropertyWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/DialogBase.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/Exception.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/PropertyValue.h"
#include "gui/framework/PropertyVariant.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/VariantText.h"
#include "gui/framework/View.h"
#include "gui/widgets/ItemViewStateManager.h"

#include "domain/Calendar.h"
#include "domain/Object.h"
#include "domain/Value.h"
#include "serialization/Property.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hl::gui {

namespace {

// Size of the vector of categories; a category may be used as its index only when it lies below
// MAX.
constexpr int g_categoryCount = static_cast<int>(PropertyCategory::MAX);

QString PropertyWidgetText(const char* text)
{
    return QCoreApplication::translate("hl::gui::PropertyWidget", text);
}

// The style returns the colour as an integer that holds an RGB value, hence the cast.
QColor GetGridLineColor(const QWidget* widget)
{
    QStyleOptionViewItem option;
    option.initFrom(widget);
    return QColor(static_cast<QRgb>(widget->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
}

// NaN is unequal to itself; without the second test, objects that all hold NaN would be shown as
// differing.
bool AreNumbersEqual(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The outer optional tells whether the comparison applies at all: it is empty when either value is
// no std::optional<T>. Otherwise two empty ones are equal, an empty one and a number are not, and
// two numbers are compared as doubles.
template <class T>
std::optional<bool> CompareOptionals(const std::any& a, const std::any& b)
{
    const auto* left = std::any_cast<std::optional<T>>(&a);
    const auto* right = std::any_cast<std::optional<T>>(&b);
    if (!left || !right) {
        return std::nullopt;
    }
    if (!left->has_value() || !right->has_value()) {
        return left->has_value() == right->has_value();
    }
    return AreNumbersEqual(static_cast<double>(**left), static_cast<double>(**right));
}

// The empty form of a cell value: what a row whose objects differ shows,
// and what an editor gives back when nothing was entered.
bool IsEmptyCellValue(const QVariant& value)
{
    const int type = value.userType();
    if (!value.isValid()) {
        return true;
    }
    if (type == qMetaTypeId<NumberItem>()) {
        return !value.value<NumberItem>().value.has_value();
    }
    if (type == qMetaTypeId<std::optional<bool>>()) {
        return !value.value<std::optional<bool>>().has_value();
    }
    if (type == qMetaTypeId<WorkDateItem>()) {
        return !value.value<WorkDateItem>().date.IsValid();
    }
    if (type == qMetaTypeId<WorkTimeDurationItem>()) {
        return value.value<WorkTimeDurationItem>().duration.GetDuration().is_special();
    }
    if (type == qMetaTypeId<OptionItem>()) {
        const auto item = value.value<OptionItem>();
        // -1 means that nothing is chosen, except where the options themselves contain -1; then it
        // is an ordinary choice.
        return item.mode == OptionItem::Value ? item.value == -1 && !item.options.contains(-1) : item.text.isEmpty();
    }
    if (type == QMetaType::QColor) {
        return !value.value<QColor>().isValid();
    }
    if (type == QMetaType::QString) {
        return value.toString().isEmpty();
    }
    if (type == QMetaType::QStringList) {
        return value.toStringList().isEmpty();
    }
    return false;
}

// Returns null when the object has no such property, when the value is not held as a StateObject
// pointer, and when the pointer is null or leads to something other than a calendar.
const domain::Calendar* FindObjectCalendar(const serialization::StateObject& object)
{
    const std::any value = object.GetPropertyValue("calendar");
    if (const auto* calendar = std::any_cast<serialization::StateObject*>(&value)) {
        return dynamic_cast<const domain::Calendar*>(*calendar);
    }
    return nullptr;
}

// The create dialog: a name and one of the five types.
class CreateCustomPropertyDialog : public DialogBase<QDialog> {
public:
    explicit CreateCustomPropertyDialog(QWidget* parent)
        : DialogBase<QDialog>(PropertyWidgetText("Create Custom Property"), parent)
    {
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto* layout = new QFormLayout(this);
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("name"));
        layout->addRow(PropertyWidgetText("Name:"), m_name);
        m_type = new QComboBox(this);
        m_type->setObjectName(QStringLiteral("type"));
        // The order must match CustomPropertyType, because GetType casts the index of the entry to
        // it.
        for (const char* text : {"Flag", "Number", "Text", "Date", "Duration"}) {
            m_type->addItem(PropertyWidgetText(text));
        }
        layout->addRow(PropertyWidgetText("Type:"), m_type);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addRow(buttons);
    }

    QString GetName() const { return m_name->text(); }
    PropertyWidget::CustomPropertyType GetType() const
    {
        return static_cast<PropertyWidget::CustomPropertyType>(m_type->currentIndex());
    }

private:
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
};

} // namespace

// One row of the tree: a property of the first object merged with the
// others.
struct PropertyWidget::SimpleProperty {
    QString name;
    std::any value;
    // Holds only if the property can be edited in every merged object.
    bool editable = false;
    // The value is empty because the objects differ.
    bool differing = false;
    // Null as well when the merged objects have different calendars.
    const domain::Calendar* calendar = nullptr;
    boost::uuids::uuid classId {};
    // Null once several objects are merged.
    const serialization::StateObject* object = nullptr;
};

// Compares two property values for the merged display. Both are converted to domain::Value first,
// so values of different kinds are unequal, and so are two values that both convert to the first
// alternative. A successful comparison is not the end for optional numbers: the raw values are
// compared again, so that an empty optional never equals one that holds a number, whatever the two
// were converted to.
bool AreValuesEqual(const std::any& a, const std::any& b)
{
    const domain::Value left = domain::ToValue(a);
    const domain::Value right = domain::ToValue(b);
    if (left.index() == 0 || left.index() != right.index()) {
        return false;
    }
    const bool equal = std::visit(
        [&right](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, double>) {
                return AreNumbersEqual(value, std::get<double>(right));
            } else {
                return value == std::get<T>(right);
            }
        },
        left);
    if (!equal) {
        return false;
    }
    if (const std::optional<bool> numbers = CompareOptionals<double>(a, b)) {
        return *numbers;
    }
    if (const std::optional<bool> numbers = CompareOptionals<int>(a, b)) {
        return *numbers;
    }
    return true;
}

// Category rows are painted in bold. For a property row the name cell is moved left and gets a
// line along its right edge, which separates name and value.
void PropertyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    if (!index.parent().isValid()) {
        shown.font.setWeight(75);
        ItemDelegate::paint(painter, shown, index);
        return;
    }
    if (index.column() == 0) {
        if (const auto* view = qobject_cast<const QTreeView*>(option.widget)) {
            // Takes back one level of indentation: with an indentation of 20, a name cell that
            // starts at 40 is painted from 20. PropertyTree::drawRow fills the strip to the left,
            // of the same width.
            shown.rect.setLeft(shown.rect.left() - view->indentation());
        }
    }
    ItemDelegate::paint(painter, shown, index);
    if (index.column() == 0 && option.widget) {
        painter->save();
        painter->setPen(GetGridLineColor(option.widget));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
}

QWidget* PropertyItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    // The editable flag of a tree item covers all its columns, so the name column has to be
    // refused an editor here.
    if (!index.parent().isValid() || index.column() != 1) {
        return nullptr;
    }
    return ItemDelegate::createEditor(parent, option, index);
}

PropertyTree::PropertyTree(const QString& settingsKey, QWidget* parent)
    : QTreeWidget(parent)
    , m_settingsKey(settingsKey)
{
    setColumnCount(2);
    setHeaderLabels({PropertyWidgetText("Property"), PropertyWidgetText("Value")});
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* delegate = new PropertyItemDelegate(this);
    delegate->SetAlignment(Qt::AlignLeft);
    setItemDelegate(delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(false);
    // Without a settings key the name column follows its contents and no split is stored. With a
    // key the user can drag the split, and OnSectionResized keeps it.
    header()->setSectionResizeMode(0, m_settingsKey.isEmpty() ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(header(), &QHeaderView::sectionResized, this, &PropertyTree::OnSectionResized);
}

namespace {

// The most of the tree's width the names take before the user sets a split.
constexpr double MaximumDefaultShare = 0.6;

} // namespace

// Gives the share of the width for the name column, held between 0.1 and 0.9 so that neither
// column vanishes; a stored 0.95 gives 0.9. NaN has to be caught before the clamp, which compares
// and would let it through.
double PropertyTree::ReadColumnCoefficient() const
{
    bool ok = false;
    const double stored = QSettings().value(m_settingsKey, 0.5).toDouble(&ok);
    if (!ok || std::isnan(stored)) {
        return 0.1;
    }
    return std::clamp(stored, 0.1, 0.9);
}

// Stores the split as a share, so it survives another width: a name column of 120 in a tree 400
// wide is kept as 0.3. The tree's own resizing in ApplyColumnCoefficient must not be stored, or
// the default would become a user setting; a width of 0 would divide by zero.
void PropertyTree::OnSectionResized(int section, int /*oldSize*/, int newSize)
{
    if (section != 0 || m_settingsKey.isEmpty() || m_applyingSplit || width() <= 0) {
        return;
    }
    QSettings().setValue(m_settingsKey, static_cast<double>(newSize) / width());
}

// Uses the stored share if there is one, and otherwise fits the names within limits. In a tree 400
// wide, a stored 0.25 gives 100. With nothing stored, names that need 300 get 240, names that need
// 150 get 150, and names that need 20 get 40.
void PropertyTree::ApplyColumnCoefficient()
{
    if (m_settingsKey.isEmpty()) {
        return;
    }
    m_applyingSplit = true;
    int size = static_cast<int>(width() * ReadColumnCoefficient());
    if (!QSettings().contains(m_settingsKey)) {
        // Names are cut only when they would take more than the share.
        const int names = std::max(sizeHintForColumn(0), header()->sectionSizeHint(0));
        size = std::clamp(names, static_cast<int>(width() * 0.1), static_cast<int>(width() * MaximumDefaultShare));
    }
    header()->resizeSection(0, size);
    m_applyingSplit = false;
}

void PropertyTree::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // The share has to be turned into pixels again for each new width.
    ApplyColumnCoefficient();
}

// Sends a double click or a key press on a name to the value in the same row, so the user need not
// hit the value cell. Other triggers on a name go on unchanged and end at the delegate, which
// makes no editor there.
bool PropertyTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && index.column() != 1 && (trigger == DoubleClicked || trigger == AnyKeyPressed)) {
        const QModelIndex value = index.sibling(index.row(), 1);
        setCurrentIndex(value);
        return QTreeWidget::edit(value, trigger, event);
    }
    return QTreeWidget::edit(index, trigger, event);
}

// Paints the grid before the base class draws the row over it: a category row is filled
// completely, a property row gets a filled strip as wide as the indentation and a frame around the
// rest.
void PropertyTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QColor grid = GetGridLineColor(this);
    painter->save();
    if (!index.parent().isValid()) {
        painter->fillRect(option.rect, grid);
    } else {
        const int strip = indentation();
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), strip, option.rect.height()), grid);
        painter->setPen(grid);
        painter->drawRect(option.rect.adjusted(strip, 0, -1, -1));
    }
    painter->restore();
    QTreeWidget::drawRow(painter, option, index);
}

PropertyWidget::PropertyWidget(QWidget* parent)
    : PropertyWidget(QStringLiteral("PropertyWidget"), parent)
{
}

// The settings name serves the state manager alone. Buttons and fields are connected here once;
// the panel starts disabled and is enabled by Rebuild when there is an object to show.
PropertyWidget::PropertyWidget(const QString& settingsName, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(5);
    m_iconLabel = new QLabel(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::RichText);
    titleRow->addWidget(m_iconLabel);
    titleRow->addWidget(m_titleLabel, 1);
    layout->addLayout(titleRow);

    auto* toolBar = new QToolBar(this);
    m_filterEdit = new QLineEdit(toolBar);
    m_filterEdit->setPlaceholderText(PropertyWidgetText("Filter properties"));
    m_filterEdit->setClearButtonEnabled(true);
    m_filterEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toolBar->addWidget(m_filterEdit);
    AddToolBarAction(toolBar, MakeIcon(QStringLiteral("collapse_all.png")), PropertyWidgetText("Collapse all"), this,
        [this] { SetExpanded(false); });
    m_modifyAction = AddToolBarAction(toolBar, MakeIcon(QStringLiteral("table_edit.png")),
        PropertyWidgetText("Modify object"), this, [this] { RunModifyObject(); });
    m_createAction = AddToolBarAction(toolBar, MakeIcon(QStringLiteral("add.png")),
        PropertyWidgetText("Create custom property"), this, [this] { RunCreateDialog(); });
    m_deleteAction = AddToolBarAction(toolBar, MakeIcon(QStringLiteral("delete.png")),
        PropertyWidgetText("Delete custom property"), this, [this] {
            DispatchGuarded([this] {
                DeleteSelectedCustomProperties();
                return true;
            });
        });
    m_createAction->setEnabled(false);
    m_deleteAction->setEnabled(false);
    layout->addWidget(toolBar);

    const bool inMainWindow = qobject_cast<QMainWindow*>(parent) != nullptr;
    // The column split is remembered only for a panel placed directly in a main window. Elsewhere
    // the empty key turns the storing off.
    m_tree = new PropertyTree(inMainWindow ? QStringLiteral("PropertyWidget/columnCoefficient") : QString(), this);
    layout->addWidget(m_tree, 1);
    setFocusProxy(m_tree);

    m_stateManager = new ItemViewStateManager(m_tree, settingsName, this,
        ItemViewStateManager::ExpandedItems | ItemViewStateManager::VerticalScroll
            | ItemViewStateManager::HorizontalScroll | ItemViewStateManager::SortIndicator);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    // With a single shot after 0 ms, several ScheduleUpdate calls in one turn of the event loop
    // lead to one Update.
    m_updateTimer->setInterval(0);
    connect(m_updateTimer, &QTimer::timeout, this, &PropertyWidget::Update);
    connect(m_tree, &QTreeWidget::itemChanged, this, &PropertyWidget::OnItemChanged);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &PropertyWidget::UpdateDeleteAction);
    connect(m_filterEdit, &QLineEdit::textChanged, this, [this] {
        // Opens the categories so that matches are visible. This has to come before Rebuild, which
        // saves the state of the old items and restores it on the new ones.
        SetExpanded(true);
        Rebuild();
    });

    setEnabled(false);
    UpdateTitle();
}

PropertyWidget::~PropertyWidget()
{
    // The handlers of the destroyed signals hold this pointer and must be gone before the widget
    // is.
    DisconnectAll();
}

QAction* PropertyWidget::AddToolBarAction(QToolBar* toolBar, const QIcon& icon, const QString& text,
    QObject* receiver, std::function<void()> function)
{
    QAction* action = toolBar->addAction(icon, text);
    // The receiver is the context of the connection, so the function is no longer called once the
    // receiver is destroyed.
    connect(action, &QAction::triggered, receiver, [function = std::move(function)] { function(); });
    return action;
}

// Keeps the selection apart from the objects shown: with an empty selection the view's settings
// are shown instead, but m_selection stays empty, so a later Update asks the view again. The
// reference may be m_selection itself, as in Update, and m_objects is filled only after the
// assignment.
void PropertyWidget::SetObjects(View* view, const ObjectSet& objects)
{
    m_view = view;
    m_selection = objects;
    m_objects.assign(objects.begin(), objects.end());
    if (m_objects.empty() && view) {
        // Settings that are no domain::Object, or none at all, leave the panel empty.
        if (auto* settings = dynamic_cast<domain::Object*>(view->GetViewSettings())) {
            m_objects.push_back(settings);
        }
    }
    WatchObjects();
    Rebuild();
}

void PropertyWidget::Update()
{
    SetObjects(m_view, m_selection);
}

void PropertyWidget::ScheduleUpdate()
{
    m_updateTimer->start();
}

void PropertyWidget::WatchObjects()
{
    // An object destroyed from elsewhere (an undo, another panel) leaves the
    // panel at once; the panel shows what is left on the next turn.
    DisconnectAll();
    for (domain::Object* object : m_objects) {
        // The dying object serves only as a key for removal and is not read. Rebuilding waits for
        // the timer, so the remaining objects are not read in the middle of a destruction.
        object->GetDestroyedSignal().Connect(*this, [this, object] {
            m_selection.erase(object);
            std::erase(m_objects, object);
            ScheduleUpdate();
        });
    }
}

// One object is shown with its icon, name and class; none or several give the general icon and a
// count, such as "3 objects". The label renders rich text, so names are escaped before they are
// put in.
void PropertyWidget::UpdateTitle()
{
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    if (m_objects.size() == 1) {
        const domain::Object& object = *m_objects.front();
        const boost::uuids::uuid classId = object.GetClassId();
        m_iconLabel->setPixmap(classes.GetIcon(classId, true).pixmap(16, 16));
        const QString className = classes.GetName(classId, false);
        if (object.IsInvisible()) {
            m_titleLabel->setText(className.toHtmlEscaped());
        } else {
            // The name comes from the project file: it is shown as text.
            m_titleLabel->setText(QStringLiteral("<b>%1</b> %2")
                                      .arg(QString::fromStdString(object.GetName()).toHtmlEscaped(),
                                          className.toHtmlEscaped()));
        }
        return;
    }
    m_iconLabel->setPixmap(classes.GetIcon(domain::Object::ClassId(), true).pixmap(16, 16));
    m_titleLabel->setText(PropertyWidgetText("%1 objects").arg(m_objects.size()));
}

QString PropertyWidget::GetTitle() const
{
    return m_titleLabel->text();
}

// Works in three passes: a row is made for each property of the first object, every further object
// is merged into these rows, and what remains is sorted into categories. Properties that the first
// object lacks are therefore not listed. The result has one vector per category number, empty ones
// included.
std::vector<std::vector<PropertyWidget::SimpleProperty>> PropertyWidget::MakeCategories() const
{
    std::vector<std::vector<SimpleProperty>> categories(g_categoryCount);
    if (m_objects.empty()) {
        return categories;
    }
    const PropertyManager& registry = PropertyManager::GetInstance();
    const domain::Object& first = *m_objects.front();
    const boost::uuids::uuid classId = first.GetClassId();
    const std::vector<serialization::PropertyInfo> infos = registry.GetPropertyNames(classId,
        &first.GetStateManager(), PropertyManager::WITH_PRESENTATION | PropertyManager::PREFER_UNIT_AWARE);
    const domain::Calendar* firstCalendar = FindObjectCalendar(first);

    // Per row what every further object is compared with: the name looked
    // up once and the first object's texts or options.
    struct RowReader {
        PropertyReader reader;
        const PropertyData* data = nullptr;
        QStringList texts;
        OptionMap options;
        bool removed = false;
    };
    std::vector<SimpleProperty> rows;
    std::vector<RowReader> readers;
    rows.reserve(infos.size());
    readers.reserve(infos.size());
    for (const serialization::PropertyInfo& info : infos) {
        SimpleProperty row;
        row.name = QString::fromStdString(info.name);
        RowReader reader {PropertyReader(row.name), registry.FindProperty(row.name), {}, {}, false};
        row.value = reader.reader.Read(first, &row.editable);
        row.calendar = firstCalendar;
        row.classId = classId;
        row.object = &first;
        // These forms are needed only for comparing, so a single object skips them. String lists
        // are tried before options here and in the merge below; the two places must agree, or a
        // form would be compared that was never filled.
        if (m_objects.size() > 1 && reader.data && reader.data->toStringList) {
            reader.texts = reader.data->toStringList(&first, row.value);
        } else if (m_objects.size() > 1 && reader.data && reader.data->toMultiOption) {
            reader.options = reader.data->toMultiOption(&first, row.value).selected;
        }
        rows.push_back(std::move(row));
        readers.push_back(std::move(reader));
    }

    for (std::size_t i = 1; i < m_objects.size(); ++i) {
        const domain::Object& object = *m_objects[i];
        const domain::Calendar* calendar = FindObjectCalendar(object);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            RowReader& reader = readers[r];
            if (reader.removed) {
                continue;
            }
            SimpleProperty& row = rows[r];
            bool editable = false;
            const std::any value = reader.reader.Read(object, &editable);
            // A property without a value in one of the objects is not common to all and loses its
            // row for good. A custom property stays and takes part in the comparison, since
            // objects may lack it.
            if (!value.has_value() && !IsCustomProperty(row.name)) {
                reader.removed = true;
                continue;
            }
            // One difference settles the value, and the comparison is skipped from then on.
            // Whether the row stays and can be edited still depends on the objects that follow.
            if (!row.differing) {
                bool equal = false;
                if (reader.data && reader.data->toStringList) {
                    equal = reader.texts == reader.data->toStringList(&object, value);
                } else if (reader.data && reader.data->toMultiOption) {
                    equal = reader.options == reader.data->toMultiOption(&object, value).selected;
                } else {
                    equal = AreValuesEqual(row.value, value);
                }
                if (!equal) {
                    row.value.reset();
                    row.differing = true;
                }
            }
            // One object that refuses editing makes the row read-only for all.
            row.editable = row.editable && editable;
            if (row.calendar != calendar) {
                // Null also stands for different calendars, and the row cannot get a calendar back
                // from a later object.
                row.calendar = nullptr;
            }
            row.object = nullptr;
        }
    }

    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (readers[r].removed) {
            continue;
        }
        PropertyCategory category = PropertyCategory::INVALID;
        if (readers[r].data) {
            category = readers[r].data->category;
        } else if (IsCustomProperty(rows[r].name)) {
            category = PropertyCategory::CUSTOM;
        }
        // The test against MAX has to precede the use of the category as an index below.
        // Properties that are neither in the registry nor custom end here as INVALID.
        if (category == PropertyCategory::INVALID || category >= PropertyCategory::MAX
            || registry.IsCategoryHidden(classId, category)) {
            continue;
        }
        categories[static_cast<int>(category)].push_back(std::move(rows[r]));
    }
    return categories;
}

// Reads the objects again and replaces all items. The old tree is left untouched until
// MakeCategories has returned, so an exception there does not empty it.
void PropertyWidget::Rebuild()
{
    setEnabled(!m_objects.empty());
    m_modifyAction->setEnabled(m_objects.size() == 1);
    const PropertyManager& registry = PropertyManager::GetInstance();
    // One object whose class shows the custom category is enough to allow creating.
    m_createAction->setEnabled(std::any_of(m_objects.begin(), m_objects.end(), [&registry](const domain::Object* o) {
        return !registry.IsCategoryHidden(o->GetClassId(), PropertyCategory::CUSTOM);
    }));
    UpdateTitle();

    std::vector<std::vector<SimpleProperty>> categories = MakeCategories();

    // The former value is kept and put back rather than set to false, so a call during another
    // update does not end that update's protection.
    const bool wasUpdating = m_updating;
    m_updating = true;
    // Expansion, scroll position and sort indicator belong to the items about to be cleared; they
    // are saved first and restored once the new items exist.
    m_stateManager->Save();
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    const QString filter = m_filterEdit->text();
    try {
        for (int number = 0; number < g_categoryCount; ++number) {
            std::vector<SimpleProperty>& rows = categories[number];
            if (rows.empty()) {
                continue;
            }
            auto* categoryItem = new QTreeWidgetItem(m_tree);
            categoryItem->setText(0, registry.GetCategoryString(static_cast<PropertyCategory>(number)));
            // The id is computed from the category's number, so the same category has the same key
            // after each rebuild and whatever its text reads.
            categoryItem->setData(0, CategoryKeyRole, QUuid::createUuidV5(QUuid(), QString::number(number)));
            categoryItem->setFirstColumnSpanned(true);
            // This is the state without a saved one: categories up to and including CUSTOM are
            // open, later ones closed.
            categoryItem->setExpanded(number <= static_cast<int>(PropertyCategory::CUSTOM));
            std::stable_sort(rows.begin(), rows.end(),
                [](const SimpleProperty& a, const SimpleProperty& b) { return ComparePropertyNames(a.name, b.name); });
            for (const SimpleProperty& row : rows) {
                CreateItem(*categoryItem, row, filter);
            }
        }
    } catch (...) {
        // Without this, an exception from a row would leave the tree frozen and every later edit
        // ignored, since OnItemChanged returns while m_updating is set.
        m_tree->setUpdatesEnabled(true);
        m_updating = wasUpdating;
        throw;
    }
    m_stateManager->Restore();
    m_tree->setUpdatesEnabled(true);
    m_updating = wasUpdating;
    // Has to follow the filling, because the default width is measured from the names in the tree.
    m_tree->ApplyColumnCoefficient();
    UpdateDeleteAction();
}

// Adds one row, unless the property has no display name or fails the filter. The filter looks for
// its text in the name and in the shown value, ignoring case: "12" keeps a row whose value reads
// "12.5", whatever its name.
void PropertyWidget::CreateItem(QTreeWidgetItem& parent, const SimpleProperty& property, const QString& filter)
{
    QString displayName;
    if (IsCustomProperty(property.name)) {
        displayName = GetCustomPropertyName(property.name);
    } else if (const PropertyData* data = PropertyManager::GetInstance().FindProperty(property.name)) {
        displayName = data->displayName;
    } else {
        return;
    }
    const QVariant v = MakePropertyVariant(
        property.classId, property.name, property.value, property.calendar, property.object, true);
    HL_ASSERT(v.isValid());
    if (!filter.isEmpty() && !displayName.contains(filter, Qt::CaseInsensitive)
        && !ToString(v, QLocale(), {}, nullptr, {}).contains(filter, Qt::CaseInsensitive)) {
        return;
    }
    auto* item = new QTreeWidgetItem(&parent);
    item->setText(0, displayName);
    item->setToolTip(0, displayName);
    item->setData(0, NameRole, property.name);
    item->setData(1, Qt::EditRole, v);
    // A second copy of the value, which an editor does not change; OnItemChanged compares with it
    // to see whether the user changed anything.
    item->setData(1, ShownValueRole, v);
    item->setData(1, DifferingRole, property.differing);
    if (property.editable) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    } else {
        // A read-only row is disabled as well, so it looks grey and the user cannot select it.
        item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    }
}

void PropertyWidget::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Leaves out the changes made while filling, the name column, and category rows, which have no
    // parent.
    if (m_updating || !item || column != 1 || !item->parent()) {
        return;
    }
    const QVariant value = item->data(1, Qt::EditRole);
    // Nothing the user changed: an editor left as it was, or a value that
    // differs over the objects and stayed empty, is never written (an empty
    // number would store 0 into every object).
    if (value == item->data(1, ShownValueRole)
        || (item->data(1, DifferingRole).toBool() && IsEmptyCellValue(value))) {
        return;
    }
    const QString name = item->data(0, NameRole).toString();
    try {
        const bool written = DispatchGuarded([&] {
            WriteProperty(name, value);
            return true;
        });
        if (!written) {
            // The cell still shows what was entered although nothing was written; reading the
            // objects again puts the stored value back.
            ScheduleUpdate();
        }
    } catch (const std::exception& e) {
        // Whatever the objects refuse is reported here and rolled back; it
        // never leaves the tree's change signal.
        HL_LOG(warning) << "PropertyWidget: " << e.what();
        ShowMessageBox(QMessageBox::Warning, QString::fromUtf8(e.what()));
        ScheduleUpdate();
    }
}

// Sets the value in all shown objects within one transaction, so the edit is one step for the
// user.
void PropertyWidget::WriteProperty(const QString& name, const QVariant& value)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (domain::Object* object : m_objects) {
        if (!SetPropertyValue(*object, name, value)) {
            // Leaves before the commit: if the second of three objects refuses the value, the
            // change to the first is not committed either.
            throw Exception(PropertyWidgetText("unable to set value"));
        }
    }
    transaction->Commit(PropertyWidgetText("Changed: %1").arg(GetPropertyDisplayName(name)));
    if (m_selfRefresh) {
        // The refresh is only scheduled, since this runs inside the change signal of an item that
        // Rebuild would delete.
        ScheduleUpdate();
    }
}

void PropertyWidget::SetExpanded(bool expanded)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        m_tree->topLevelItem(i)->setExpanded(expanded);
    }
}

// Selects the first row with this property name. A row the filter left out is not found; the tree
// then only receives the focus.
void PropertyWidget::SelectProperty(const QString& name)
{
    m_tree->setFocus(Qt::OtherFocusReason);
    // A std::function, because the lambda calls itself to search the levels below.
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* parent) -> QTreeWidgetItem* {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (child->data(0, NameRole).toString() == name) {
                return child;
            }
            if (QTreeWidgetItem* found = find(child)) {
                return found;
            }
        }
        return nullptr;
    };
    if (QTreeWidgetItem* found = find(m_tree->invisibleRootItem())) {
        // Making the value column current lets the next key press start editing the value.
        m_tree->setCurrentItem(found, 1);
        found->setSelected(true);
    }
}

void PropertyWidget::ShowTitle(bool visible)
{
    m_iconLabel->setVisible(visible);
    m_titleLabel->setVisible(visible);
}

void PropertyWidget::ShowModifyAction(bool visible)
{
    m_modifyAction->setVisible(visible);
}

void PropertyWidget::UpdateDeleteAction()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    const bool enabled = std::all_of(selected.begin(), selected.end(), [this](const QTreeWidgetItem* item) {
        const QString name = item->data(0, NameRole).toString();
        if (!IsCustomProperty(name)) {
            return false;
        }
        const std::string key = name.toStdString();
        // It is enough that one object holds the property; it may be missing from the others.
        return std::any_of(m_objects.begin(), m_objects.end(),
            [&key](const domain::Object* object) { return object->GetProperty(key) != nullptr; });
    });
    m_deleteAction->setEnabled(enabled && !m_objects.empty());
}

// Gives all shown objects a new property of the chosen type, or none of them. The name is trimmed
// and checked, then every object is asked for the property, and only after that does the
// transaction start. So " Cost " becomes "Cost", while "a.b", "Cost_u" and a name that one of the
// objects already has raise an exception before anything changes.
void PropertyWidget::CreateCustomProperty(const QString& name, CustomPropertyType type)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('.')) || trimmed.contains(QLatin1Char('['))
        || trimmed.contains(QLatin1Char(']')) || trimmed.endsWith(QLatin1String("_u"))) {
        throw Exception(PropertyWidgetText("\"%1\" cannot name a custom property: it must not be empty, hold "
                                           "\".\", \"[\" or \"]\" or end in \"_u\".")
                            .arg(name));
    }
    const QString propertyName = MakeCustomPropertyName(trimmed);
    const std::string key = propertyName.toStdString();
    for (const domain::Object* object : m_objects) {
        if (object->GetProperty(key)) {
            throw Exception(PropertyWidgetText("A custom property \"%1\" exists already.").arg(trimmed));
        }
    }
    {
        // The block ends the transaction before Update reads the objects again.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (domain::Object* object : m_objects) {
            // The start value carries the type of the property, so each case passes exactly the
            // C++ type meant: std::string() for a text, where a literal would be a character
            // pointer.
            switch (type) {
            case CustomPropertyType::Flag:
                object->SetProperty(key, false);
                break;
            case CustomPropertyType::Number:
                object->SetProperty(key, 0.0);
                break;
            case CustomPropertyType::Text:
                object->SetProperty(key, std::string());
                break;
            case CustomPropertyType::Date:
                // A new date starts without a day, whereas a duration starts at zero and a flag at
                // false.
                object->SetProperty(key, boost::posix_time::ptime(boost::posix_time::not_a_date_time));
                break;
            case CustomPropertyType::Duration:
                object->SetProperty(key, boost::posix_time::time_duration(0, 0, 0));
                break;
            default:
                HL_ASSERT(false);
            }
        }
        transaction->Commit(PropertyWidgetText("Create custom property: %1").arg(trimmed));
    }
    if (m_selfRefresh) {
        Update();
    }
}

// Removes the selected custom properties from all shown objects in one transaction. Names are
// collected first and each is taken once; they also make the text of the commit, for example
// "Cost, Phase". Rows of other kinds in the selection are passed over.
void PropertyWidget::DeleteSelectedCustomProperties()
{
    QStringList names;
    std::vector<std::string> keys;
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        const QString name = item->data(0, NameRole).toString();
        if (IsCustomProperty(name) && !names.contains(GetCustomPropertyName(name))) {
            names.append(GetCustomPropertyName(name));
            keys.push_back(name.toStdString());
        }
    }
    if (keys.empty() || m_objects.empty()) {
        return;
    }
    {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (domain::Object* object : m_objects) {
            for (const std::string& key : keys) {
                object->RemoveDynamicProperty(key);
            }
        }
        transaction->Commit(PropertyWidgetText("Delete custom property: %1").arg(names.join(QStringLiteral(", "))));
    }
    if (m_selfRefresh) {
        // Can refresh at once, unlike WriteProperty, because the selected items are no longer used
        // at this point.
        Update();
    }
}

void PropertyWidget::RunCreateDialog()
{
    DispatchGuarded([this] {
        CreateCustomPropertyDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) {
            // A cancelled dialog reports false and leaves the objects alone; true is returned only
            // after the property was created.
            return false;
        }
        CreateCustomProperty(dialog.GetName(), dialog.GetType());
        return true;
    });
}

void PropertyWidget::RunModifyObject()
{
    // Repeats the condition of the action's enabled state, since the code below takes the first
    // object and needs it to be the only one.
    if (m_objects.size() != 1) {
        return;
    }
    DispatchGuarded([this] {
        RunObjectDialog(*m_objects.front(), this);
        return true;
    });
}

} // namespace hl::gui
