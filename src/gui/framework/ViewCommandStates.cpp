// Which of the main window's commands the active view's selection allows,
// with their check states and values, and the selection summary of the
// status bar.

#include "gui/framework/View.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Shell.h"

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskValidation.h"
#include "presentation/TextBox.h"
#include "utils/Numeric.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <map>
#include <set>

namespace hl::gui {

namespace {

// Free functions have no tr(), so the class name is given as translation context by hand. It has
// to match the context used by the QT_TRANSLATE_NOOP entries in MakeStatusText.
QString StatusText(const char* text)
{
    return QCoreApplication::translate("hl::gui::View", text);
}

void SetCommandEnabled(const char* id, bool enabled)
{
    ActionManager::GetInstance().SetEnabled(QString::fromLatin1(id), enabled);
}

// Enables the command and gives it the value: a check state for checkable
// commands, the action data for the others. No value disables it.
void SetCommandValue(const char* id, const QVariant& value)
{
    ActionManager& actions = ActionManager::GetInstance();
    QAction* action = actions.GetAction(QString::fromLatin1(id));
    if (!action) {
        return;
    }
    // An invalid value disables the command but leaves its last check state or data in place.
    actions.SetActionEnabled(action, value.isValid());
    if (!value.isValid()) {
        return;
    }
    if (action->isCheckable()) {
        // setChecked emits toggled but not triggered, so showing a state here does not run
        // handlers connected to triggered.
        action->setChecked(value.toBool());
    } else {
        action->setData(value);
    }
}

// The pointer form of any_cast yields null for an empty value or another type instead of throwing.
// The result is then an invalid QVariant, which disables the command, whereas a stored false is
// valid and leaves it enabled but unchecked.
QVariant ReadBool(const domain::Object& object, const std::string& name)
{
    const std::any value = object.GetPropertyValue(name);
    const bool* flag = std::any_cast<bool>(&value);
    return flag ? QVariant(*flag) : QVariant();
}

// Only an exact int matches; a value stored as double or long counts as absent. Zero is a valid
// value.
QVariant ReadInt(const domain::Object& object, const std::string& name)
{
    const std::any value = object.GetPropertyValue(name);
    const int* number = std::any_cast<int>(&value);
    return number ? QVariant(*number) : QVariant();
}

QVariant ReadText(const domain::Object& object, const std::string& name)
{
    const std::any value = object.GetPropertyValue(name);
    const std::string* text = std::any_cast<std::string>(&value);
    return text ? QVariant(QString::fromStdString(*text)) : QVariant();
}

QVariant ReadColorValue(const domain::Object& object, const std::string& name)
{
    const std::any value = object.GetPropertyValue(name);
    const serialization::Color* color = std::any_cast<serialization::Color>(&value);
    return color ? QVariant(ToQColor(*color, true)) : QVariant();
}

using UnitSums = std::map<QString, double>;

// Entries come out sorted by unit, as the map orders them. With hauled sums given, each entry also
// carries the hauled share: 50 hauled out of 200 gives 0.25. The share is not capped, so 250 out
// of 200 gives 1.25.
QString FormatSums(const UnitSums& sums, const UnitSums* hauled, const QLocale& locale)
{
    QStringList entries;
    for (const auto& [unit, sum] : sums) {
        const QString amount = ToString(sum, locale, PROJECT_DECIMALS, false);
        if (hauled) {
            const auto it = hauled->find(unit);
            const double hauledSum = it == hauled->end() ? 0.0 : it->second;
            // A sum of practically zero would make the division meaningless, so its share is taken
            // as 0.
            const double share = utils::AreEqual(sum, 0.0, 1e-9, 1e-9) ? 0.0 : hauledSum / sum;
            entries.append(QStringLiteral("%1 %2 (%3)").arg(amount, unit, ToPercentage(share)));
        } else {
            entries.append(QStringLiteral("%1 %2").arg(amount, unit));
        }
    }
    return entries.join(QStringLiteral("; "));
}

} // namespace

// The commands are shared by all views, so an inactive view must not touch them. IsActive also
// proves that the shell exists, which is why GetShell is used unchecked below.
void View::UpdateActions()
{
    if (!IsActive()) {
        return;
    }
    const ObjectSet& selection = GetSelection();
    GetShell()->SetStatusText(MakeStatusText(selection));
    UpdateFontActions();

    // These are the tasks found in the selected objects, not just tasks that are selected
    // themselves; the split, merge and haul commands work from this set.
    const domain::TaskSet tasks = domain::GetTasksPresentIn(selection);
    for (const char* id : {"SplitTasksByStation", "SplitTasksInIntervals", "SplitTasksByPercentage"}) {
        SetCommandEnabled(id, !tasks.empty());
    }
    bool mergeable = false;
    std::set<std::pair<const domain::Location*, const domain::Material*>> seen;
    for (const domain::Task* task : tasks) {
        // Merging needs two tasks with the same location and material. For the pairs (A, X), (B,
        // X), (A, X) the third insertion fails, which proves a match and ends the search.
        if (!seen.emplace(task->location(), task->material()).second) {
            mergeable = true;
            break;
        }
    }
    SetCommandEnabled("MergeTasks", mergeable);

    // Unlike the commands above, chaining counts only tasks selected directly. One selected object
    // that merely contains five tasks counts as 0.
    int selectedTasks = 0;
    for (domain::Object* object : selection) {
        if (dynamic_cast<domain::Task*>(object)) {
            ++selectedTasks;
        }
    }
    SetCommandEnabled("ChainTasks", selectedTasks >= 2);
    // A task present in some selected object is exactly a task of the
    // union: one pass over it answers for every object.
    const bool withHauls = std::any_of(tasks.begin(), tasks.end(), [](const domain::Task* task) {
        return !task->incomingHauls().empty() || !task->GetOutgoingHauls().empty();
    });
    SetCommandEnabled("DeleteHauls", withHauls);
    UpdateEditActions();
}

// Also called when only the copied objects change, so it depends on nothing that UpdateActions
// computed.
void View::UpdateEditActions()
{
    if (!IsActive()) {
        return;
    }
    const ObjectSet& selection = GetSelection();
    const bool any = !selection.empty();
    // The check for a non-empty selection comes first because it guards the dereference of
    // begin(). Only the first object is tested for being the project.
    const bool projectFirst = any && dynamic_cast<domain::Project*>(*selection.begin()) != nullptr;
    // all_of is true for an empty selection, so Duplicate has to test for a selection as well.
    const bool cloneable = std::all_of(selection.begin(), selection.end(),
                                       [](const domain::Object* object) { return object->IsCloneable(); });
    SetCommandEnabled("Copy", any && !projectFirst);
    SetCommandEnabled("Cut", any && !projectFirst);
    // Paste follows this view's own copied objects and not its selection.
    SetCommandEnabled("Paste", !GetCopiedObjects().empty());
    SetCommandEnabled("Duplicate", any && !projectFirst && cloneable);
    SetCommandEnabled("Delete", any && !projectFirst);
    SetCommandEnabled("Rename", any);
    SetCommandEnabled("SelectAll", HasSelectableObjects());
    SetCommandEnabled("Deselect", any);
    SetCommandEnabled("ZoomToSelection", any);
}

// The first selected object alone supplies the values shown; the others are not compared with it.
void View::UpdateFontActions()
{
    if (!IsActive()) {
        return;
    }
    const ObjectSet& selection = GetSelection();
    const domain::Object* first = selection.empty() ? nullptr : *selection.begin();
    const char* textIds[] = {"Bold", "Italic", "Underline", "FontFamily", "FontSize", "FontColor"};
    if (!first) {
        // Empty values disable the text commands, and the object color below follows the same way.
        for (const char* id : textIds) {
            SetCommandValue(id, {});
        }
        SetCommandValue("ObjectColor", {});
        return;
    }
    if (const auto* textBox = dynamic_cast<const presentation::TextBox*>(first)) {
        // A text box keeps its formatting inside its HTML, so the text is parsed into a temporary
        // document to read it.
        QTextDocument document;
        document.setHtml(QString::fromStdString(textBox->text()));
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        // With everything selected the cursor stands at the end, and charFormat describes the
        // character before it. A bold word followed by plain text therefore shows as not bold.
        const QTextCharFormat format = cursor.charFormat();
        // Text without an explicit weight counts as 50. Only a weight of exactly 75 checks Bold,
        // and the resulting false is still a valid value that keeps the command enabled.
        const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : 50;
        SetCommandValue("Bold", weight == 75);
        SetCommandValue("Italic", format.fontItalic());
        SetCommandValue("Underline", format.fontUnderline());
        SetCommandValue("FontFamily", format.fontFamily());
        // The command takes whole sizes: 10.5 is shown as 11.
        SetCommandValue("FontSize", qRound(format.fontPointSize()));
        SetCommandValue("FontColor", format.foreground().color());
    } else {
        SetCommandValue("Bold", ReadBool(*first, "fontBold"));
        SetCommandValue("Italic", ReadBool(*first, "fontItalic"));
        SetCommandValue("Underline", ReadBool(*first, "fontUnderline"));
        SetCommandValue("FontFamily", ReadText(*first, "fontFamily"));
        SetCommandValue("FontSize", ReadInt(*first, "fontSize"));
        SetCommandValue("FontColor", ReadColorValue(*first, "fontColor"));
    }
    SetCommandValue("ObjectColor", ReadColorValue(*first, "color"));
}

// Sums are kept per unit because amounts in different units cannot be added. Objects that are
// neither tasks nor hauls only raise the count.
QString View::MakeStatusText(const ObjectSet& objects) const
{
    UnitSums cut;
    UnitSums fill;
    UnitSums other;
    UnitSums hauls;
    UnitSums distance;
    UnitSums hauledCut;
    UnitSums hauledFill;
    for (const domain::Object* object : objects) {
        if (const auto* task = dynamic_cast<const domain::Task*>(object)) {
            const domain::Material* material = task->material();
            const QString unit = material ? QString::fromStdString(material->unit()) : QString();
            // A task without a quantity adds 0 but still creates the entry for its unit, so its
            // group appears in the text.
            const double quantity = task->GetQuantity().value_or(0.0);
            const double hauled = task->GetHauledQuantity().value_or(0.0);
            // A task without material lands in the "Other" group under an empty unit.
            const domain::MassUsage usage = material ? material->massUsage() : domain::MassUsage::None;
            if (usage == domain::MassUsage::Cut) {
                cut[unit] += quantity;
                hauledCut[unit] += hauled;
            } else if (usage == domain::MassUsage::Fill) {
                fill[unit] += quantity;
                hauledFill[unit] += hauled;
            } else {
                other[unit] += quantity;
            }
        } else if (const auto* haul = dynamic_cast<const domain::Haul*>(object)) {
            const domain::Material* material = haul->sourceMaterial();
            const QString unit = material ? QString::fromStdString(material->unit()) : QString();
            hauls[unit] += haul->quantity();
            // Distances are weighted by quantity here and divided by the total further down. Hauls
            // of 100 over 2 and 300 over 6 give 200 + 1800 = 2000, and 2000 / 400 = 5 as the mean.
            distance[unit] += haul->quantity() * haul->distance();
        }
    }
    if (!hauls.empty()) {
        const domain::Project* project = GetProject();
        const QString lengthUnit = project ? QString::fromStdString(project->lengthUnit()) : QString();
        UnitSums meanDistance;
        for (const auto& [unit, sum] : hauls) {
            // Both maps are filled together, so each unit in hauls also has an entry in distance.
            // A zero total gives a mean of 0 instead of a division by zero.
            const double mean = utils::AreEqual(sum, 0.0, 1e-9, 1e-9) ? 0.0 : distance[unit] / sum;
            // The key is used as the unit text later on: length unit "m" and haul unit "t" give "m
            // (t)".
            meanDistance[QStringLiteral("%1 (%2)").arg(lengthUnit, unit)] = mean;
        }
        distance = std::move(meanDistance);
    }
    const QLocale locale;
    QStringList items{StatusText("Count: %1").arg(objects.size())};
    // The rows refer to the local sums without copying them, so distance must already hold the
    // means when the loop reads it. Only cut and fill have a hauled share. The labels are merely
    // marked for translation here and translated in the loop.
    const struct {
        const char* label;
        const UnitSums& sums;
        const UnitSums* hauled;
    } tables[] = {
        {QT_TRANSLATE_NOOP("hl::gui::View", "Cut"), cut, &hauledCut},
        {QT_TRANSLATE_NOOP("hl::gui::View", "Fill"), fill, &hauledFill},
        {QT_TRANSLATE_NOOP("hl::gui::View", "Other"), other, nullptr},
        {QT_TRANSLATE_NOOP("hl::gui::View", "Hauls"), hauls, nullptr},
        {QT_TRANSLATE_NOOP("hl::gui::View", "Distance"), distance, nullptr},
    };
    for (const auto& table : tables) {
        // A group without entries is left out together with its label.
        if (!table.sums.empty()) {
            items.append(StatusText(table.label) + QStringLiteral(": ") + FormatSums(table.sums, table.hauled, locale));
        }
    }
    return items.join(QLatin1Char('\t'));
}

} // namespace hl::gui
