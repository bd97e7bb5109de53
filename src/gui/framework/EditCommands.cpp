// The editing commands of every view: copy, cut and paste of objects within
// the open project, duplicate, delete, rename, the dialogs on the selection
// and the font and colour commands.

#include "gui/framework/View.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ViewDialogs.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/TextBox.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace hl::gui {

namespace {

// With the default count of -1 Qt leaves any %n in the text alone. A count of 3 also picks the
// plural form, so "Paste %n object(s)" reads "Paste 3 object(s)" when no translation is loaded.
QString EditText(const char* text, int count = -1)
{
    return QCoreApplication::translate("hl::gui::View", text, nullptr, count);
}

// Places a pasted object without a copied ancestor by the paste target.
void PlaceByTarget(domain::Object& counterpart, domain::Object* target)
{
    // Both casts of the target give null for a null target or one of another type, and that null
    // is passed on as the parent on purpose. A task pasted onto a location thus gets no parent
    // task but takes that location; an object that is neither task nor location is left where it
    // is.
    if (auto* task = dynamic_cast<domain::Task*>(&counterpart)) {
        auto* targetTask = dynamic_cast<domain::Task*>(target);
        task->SetTaskParent(targetTask);
        if (auto* location = dynamic_cast<domain::Location*>(target)) {
            task->SetLocation(location);
        }
    } else if (auto* location = dynamic_cast<domain::Location*>(&counterpart)) {
        location->SetLocationParent(dynamic_cast<domain::Location*>(target));
    }
}

// Tasks under tasks and locations under locations go through their own parent setters. A mixed
// pair, such as a task whose copied ancestor is a location, falls through to the general
// SetParent.
void PlaceUnder(domain::Object& counterpart, domain::Object& parent)
{
    auto* task = dynamic_cast<domain::Task*>(&counterpart);
    auto* parentTask = dynamic_cast<domain::Task*>(&parent);
    if (task && parentTask) {
        task->SetTaskParent(parentTask);
        return;
    }
    auto* location = dynamic_cast<domain::Location*>(&counterpart);
    auto* parentLocation = dynamic_cast<domain::Location*>(&parent);
    if (location && parentLocation) {
        location->SetLocationParent(parentLocation);
        return;
    }
    counterpart.SetParent(&parent);
}

// Merges the character format into the whole rich text of the text box.
void MergeTextBoxFormat(presentation::TextBox& textBox, const QTextCharFormat& format)
{
    // The text box keeps its formatting inside its HTML text, so the change has to pass through a
    // document and back. Merging touches just the attributes set in the format: making the text
    // bold keeps its existing colours and sizes.
    QTextDocument document;
    document.setHtml(QString::fromStdString(textBox.text()));
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    textBox.SetProperty("text", document.toHtml().toStdString());
}

} // namespace

// Remembers the objects themselves, not clones. OnPaste clones them, so a paste shows the state at
// that moment, not at the time of copying.
void View::Copy()
{
    SetCopiedObjects(GetSelection());
    m_cut = false;
    UpdateEditActions();
}

// Moves nothing yet: the objects stay in place until OnPaste reads m_cut and gives them new
// parents.
void View::Cut()
{
    SetCopiedObjects(GetSelection());
    m_cut = true;
    UpdateEditActions();
}

// Works in two passes: first every source gets its counterpart, then each counterpart is placed.
// The placing looks up ancestors in the finished map, so merging the passes would miss an ancestor
// that comes later in the order.
void View::OnPaste()
{
    const ObjectSet& copied = GetCopiedObjects();
    if (copied.empty()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    std::vector<domain::Object*> sources(copied.begin(), copied.end());
    std::stable_sort(sources.begin(), sources.end(), domain::Object::Less());

    std::vector<std::pair<domain::Object*, domain::Object*>> pairs;
    std::unordered_map<domain::Object*, domain::Object*> counterparts;
    for (domain::Object* source : sources) {
        if (dynamic_cast<domain::Project*>(source)) {
            continue;
        }
        // After a cut the counterpart is the source itself, so placing it moves the object instead
        // of adding one.
        domain::Object* counterpart = m_cut ? source : source->Clone();
        pairs.emplace_back(source, counterpart);
        counterparts.emplace(source, counterpart);
    }

    domain::Object* target = nullptr;
    const ObjectSet& selection = GetSelection();
    // Only a single selected object outside the copied set can be the target. Pasting right after
    // copying one task, with that task still selected, therefore leaves the target null and gives
    // the clone no parent task.
    if (selection.size() == 1 && !copied.count(*selection.begin())) {
        target = *selection.begin();
    }

    for (const auto& [source, counterpart] : pairs) {
        domain::Object* ancestor = source->parent();
        // Climbs to the nearest ancestor that was copied too, passing over those that were not.
        // With A over B over C and only A and C copied, the counterpart of C goes under that of A.
        while (ancestor && !counterparts.count(ancestor)) {
            ancestor = ancestor->parent();
        }
        if (ancestor) {
            PlaceUnder(*counterpart, *counterparts.at(ancestor));
            continue;
        }
        // Guards the rule that an object never becomes its own parent.
        if (counterpart == target) {
            HL_THROW_MESSAGE("clone != target");
        }
        PlaceByTarget(*counterpart, target);
    }

    // A cut can be pasted once, since the next paste finds an empty set and returns. After a copy
    // the set stays and can be pasted again.
    if (m_cut) {
        SetCopiedObjects({});
    }
    ObjectSet pasted;
    for (const auto& pair : pairs) {
        pasted.insert(pair.second);
    }
    // Called before the commit, so that changes made by the hook still fall within this
    // transaction.
    OnObjectsPasted(pasted);
    transaction->Commit(EditText("Paste %n object(s)", static_cast<int>(pairs.size())));
    Select(pasted);
}

// Leaves the clones wherever Clone puts them, with none of the placing done by OnPaste, and does
// not touch the copied objects. Without a cloneable object in the selection no transaction is
// started.
void View::Duplicate()
{
    std::vector<domain::Object*> sources;
    for (domain::Object* object : GetSelection()) {
        if (object->IsCloneable()) {
            sources.push_back(object);
        }
    }
    if (sources.empty()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    ObjectSet clones;
    for (domain::Object* source : sources) {
        clones.insert(source->Clone());
    }
    Select(clones);
    transaction->Commit(EditText("Clone objects"));
}

// Takes projects out of the selection and hands the rest to the remove dialog; no transaction is
// opened here. The set is local, so the dialog must not hold a reference to it after returning.
void View::Delete()
{
    ObjectSet objects;
    for (domain::Object* object : GetSelection()) {
        if (!dynamic_cast<domain::Project*>(object)) {
            objects.insert(object);
        }
    }
    if (objects.empty()) {
        return;
    }
    const ViewDialogs& dialogs = GetViewDialogs();
    // The dialogs are callables that must be set before a command uses them.
    HL_ASSERT(dialogs.remove);
    dialogs.remove(objects, this);
}

// Passes on the whole selection, projects included, unlike Delete.
void View::Rename()
{
    const ObjectSet& selection = GetSelection();
    if (selection.empty()) {
        return;
    }
    const ViewDialogs& dialogs = GetViewDialogs();
    HL_ASSERT(dialogs.rename);
    dialogs.rename(selection, this);
}

void View::ShowProperties()
{
    const ObjectSet& selection = GetSelection();
    if (!selection.empty()) {
        // With several objects selected, the dialog opens for the one that comes first in the
        // set's order.
        RunObjectDialog(**selection.begin(), this);
    }
}

void View::ShowSettings()
{
    // Does nothing when the view has no settings or they are not a domain object.
    if (auto* settings = dynamic_cast<domain::Object*>(GetViewSettings())) {
        RunObjectDialog(*settings, this);
    }
}

void View::GoTo()
{
    const ViewDialogs& dialogs = GetViewDialogs();
    HL_ASSERT(dialogs.choose);
    const ObjectSet chosen = dialogs.choose(GetObjects());
    if (!chosen.empty()) {
        ShowObjects(chosen);
    }
}

// Text boxes take font changes into their rich text; other objects take them as a property of the
// given name. The property "color" is the fill, not part of the text, so it is set as a property
// on text boxes as well.
void View::ApplyFontChange(const QString& property, const QVariant& value, const QString& description)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    const bool textFormat = property != QLatin1String("color");
    for (domain::Object* object : GetSelection()) {
        auto* textBox = dynamic_cast<presentation::TextBox*>(object);
        if (textBox && textFormat) {
            QTextCharFormat format;
            if (property == QLatin1String("fontBold")) {
                // These are the values of QFont::Bold and QFont::Normal on Qt's older weight
                // scale.
                format.setFontWeight(value.toBool() ? 75 : 50);
            } else if (property == QLatin1String("fontItalic")) {
                format.setFontItalic(value.toBool());
            } else if (property == QLatin1String("fontUnderline")) {
                // Switching off needs an explicit NoUnderline, because a merge keeps the
                // attributes that the format leaves unset.
                format.setUnderlineStyle(value.toBool() ? QTextCharFormat::SingleUnderline
                                                        : QTextCharFormat::NoUnderline);
            } else if (property == QLatin1String("fontFamily")) {
                format.setFontFamily(value.toString());
            } else if (property == QLatin1String("fontSize")) {
                format.setFontPointSize(static_cast<double>(value.toInt()));
            } else if (property == QLatin1String("fontColor")) {
                format.setForeground(QBrush(value.value<QColor>()));
            }
            MergeTextBoxFormat(*textBox, format);
            continue;
        }
        const std::string name = property.toStdString();
        // The type held by the variant decides which SetProperty overload runs, so callers must
        // pass a real bool, int or QColor. A font family arrives as a QString and takes the
        // default branch.
        switch (static_cast<QMetaType::Type>(value.type())) {
        case QMetaType::Bool:
            object->SetProperty(name, value.toBool());
            break;
        case QMetaType::Int:
            object->SetProperty(name, value.toInt());
            break;
        case QMetaType::QColor:
            object->SetProperty(name, ToColor(value.value<QColor>()));
            break;
        default:
            object->SetProperty(name, value.toString().toStdString());
            break;
        }
    }
    transaction->Commit(description);
}

void View::SetFontBold(bool bold)
{
    ApplyFontChange(QStringLiteral("fontBold"), bold, EditText("Change font bold"));
}

void View::SetFontItalic(bool italic)
{
    ApplyFontChange(QStringLiteral("fontItalic"), italic, EditText("Change font italic"));
}

void View::SetFontUnderline(bool underline)
{
    ApplyFontChange(QStringLiteral("fontUnderline"), underline, EditText("Change font underline"));
}

void View::SetFontFamily(const QString& family)
{
    ApplyFontChange(QStringLiteral("fontFamily"), family, EditText("Change font family"));
}

// The size must stay an int: it is stored as an integer property, and in a text box it becomes a
// size in points.
void View::SetFontSize(int size)
{
    ApplyFontChange(QStringLiteral("fontSize"), size, EditText("Change font size"));
}

void View::SetFontColor(const QColor& color)
{
    ApplyFontChange(QStringLiteral("fontColor"), color, EditText("Change font color"));
}

// The one caller whose property bypasses the rich text of text boxes.
void View::SetObjectColor(const QColor& color)
{
    ApplyFontChange(QStringLiteral("color"), color, EditText("Change fill color"));
}

} // namespace hl::gui
