/*
 * Drives the three chooser boxes by setting values, typing text, clicking rows and picking
 * entries, then compares the entries, the current index and the value read back. OptionComboBox
 * holds one option of a map, MultiOptionComboBox several with remarks, and ObjectComboBox objects
 * of the current document, with optional entries for no object and for creating one. The creation
 * tests replace the object dialog by a function, so no window waits for an answer. Index -1 stands
 * for no current entry.
 */
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/widgets/MultiOptionComboBox.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/OptionComboBox.h"
#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace hl::gui {
namespace {

QStringList ChooserItemTexts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) {
        texts << box.itemText(i);
    }
    return texts;
}

// Installs a dialog answer for the test's lifetime.
class ScopedObjectDialogAnswer {
public:
    // SetObjectDialogRunner hands back the runner it replaces, which is kept until the destructor
    // installs it again. Nested scopes therefore unwind to the runner that was there first.
    explicit ScopedObjectDialogAnswer(ObjectDialogRunner runner)
        : m_previous(SetObjectDialogRunner(std::move(runner)))
    {
    }
    ~ScopedObjectDialogAnswer() { SetObjectDialogRunner(std::move(m_previous)); }

private:
    ObjectDialogRunner m_previous;
};

class OptionComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCustomTypes(); }
    test::DocumentTestAccount m_account;
};

TEST_F(OptionComboBoxTest, ListsOptionsByValueWithoutCurrentItem)
{
    // Given out of order: the entries are expected by their values 5, 10 and 20. Values and
    // indexes differ here, so 20 is found at index 2.
    OptionComboBox box(OptionMap {{10, "ten"}, {20, "twenty"}, {5, "five"}});
    EXPECT_EQ(ChooserItemTexts(box), QStringList({"five", "ten", "twenty"}));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_TRUE(box.isEditable());
    EXPECT_EQ(box.insertPolicy(), QComboBox::NoInsert);
    box.SetValueText("twenty");
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.GetValue(), 20);
}

TEST_F(OptionComboBoxTest, SetValueOfAnUnknownValueKeepsTheCurrentItem)
{
    // A list of texts numbers its options from 0, so "b" has the value 1; 7 names none of them.
    OptionComboBox box(QStringList {"a", "b", "c"});
    box.SetValue(1);
    EXPECT_EQ(box.currentIndex(), 1);
    box.SetValue(7);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.GetValue(), 1);
}

TEST_F(OptionComboBoxTest, ReadsTheTypedText)
{
    struct Case {
        int current;
        QString typed;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {-1, "Finish", 2},
        {-1, "finish", 2},
        {0, "Start", 0},
        // A text that names no option is no value, not the first option.
        {0, "nonsense", std::nullopt},
        {-1, "nonsense", std::nullopt},
        {-1, "", std::nullopt},
    };
    for (const Case& c : cases) {
        OptionComboBox box(OptionMap {{0, "Start"}, {1, "Middle"}, {2, "Finish"}});
        box.show();
        // Set before the typing, so that an item chosen earlier could show through: the typed text
        // alone has to decide.
        box.setCurrentIndex(c.current);
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), c.typed);
        EXPECT_EQ(box.GetValue(), c.value) << c.typed.toStdString();
    }
}

TEST_F(OptionComboBoxTest, UnknownTextIsShownAsTyped)
{
    OptionComboBox box(QStringList {"a", "b"});
    box.SetValue(0);
    box.SetValueText("zzz");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), "zzz");
    EXPECT_FALSE(box.GetValue().has_value());
}

TEST(ParseMultiOptionsTest, ReadsPartsWithRemarks)
{
    const OptionMap options {{1, "A"}, {2, "B"}};
    // Parts are split at semicolons and matched without regard to case. "b" is kept as typed, "A:
    // note" keeps its remark, and "x", which names no option, is dropped.
    const MultiOptionItem item = ParseMultiOptions("b; A: note; x", options);
    EXPECT_EQ(item.selected, (OptionMap {{1, "A: note"}, {2, "b"}}));
    EXPECT_EQ(item.options, options);
    EXPECT_TRUE(ParseMultiOptions("", options).selected.empty());
    // Both parts name option 1; the later one stands.
    EXPECT_EQ(ParseMultiOptions("a; A: later", options).selected, (OptionMap {{1, "A: later"}}));
}

class MultiOptionComboBoxTest : public OptionComboBoxTest {
protected:
    static QStringList Ticked(const MultiOptionComboBox& box)
    {
        QStringList ticked;
        // The ticks are check states of the model's items, which is why the box's model has to be
        // a QStandardItemModel; the edit text is not looked at.
        const auto* items = qobject_cast<const QStandardItemModel*>(box.model());
        for (int row = 0; row < items->rowCount(); ++row) {
            if (items->item(row)->checkState() == Qt::Checked) {
                ticked << items->item(row)->text();
            }
        }
        return ticked;
    }
};

TEST_F(MultiOptionComboBoxTest, SetValueShowsSortedTextsAndTicksRows)
{
    // Sorted by text and not by value, with numbers compared as numbers: "item 9" has the value 5
    // but comes before "item 10" with 4.
    MultiOptionComboBox box({}, OptionMap {{3, "C"}, {1, "A"}, {2, "B"}, {4, "item 10"}, {5, "item 9"}});
    EXPECT_EQ(ChooserItemTexts(box), QStringList({"A", "B", "C", "item 9", "item 10"}));
    EXPECT_EQ(box.currentIndex(), -1);
    MultiOptionItem chosen;
    chosen.selected = {{1, "A: note"}, {2, "b"}};
    box.SetValue(chosen);
    EXPECT_EQ(box.currentText(), "A: note; b");
    EXPECT_EQ(Ticked(box), QStringList({"A", "B"}));
    EXPECT_EQ(box.GetValue().selected, chosen.selected);
    EXPECT_EQ(box.GetOptions().size(), 5u);
}

TEST_F(MultiOptionComboBoxTest, TickingARowKeepsTheRemarksOfTheOthers)
{
    MultiOptionComboBox box({}, OptionMap {{1, "A"}, {2, "B"}, {3, "C"}});
    MultiOptionItem chosen;
    chosen.selected = {{1, "A: note"}, {2, "b"}};
    box.SetValue(chosen);
    auto* items = qobject_cast<QStandardItemModel*>(box.model());
    // Rows follow the sorted texts, so row 2 is "C". Ticking it adds the plain option text and
    // must not rebuild the others from theirs, which would lose ": note" and turn "b" into "B".
    items->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(box.currentText(), "A: note; b; C");
    items->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(box.currentText(), "b; C");
    EXPECT_EQ(Ticked(box), QStringList({"B", "C"}));
}

TEST_F(MultiOptionComboBoxTest, ClickingARowInTheListTicksIt)
{
    MultiOptionComboBox box({}, OptionMap {{1, "A"}, {2, "B"}});
    box.show();
    box.showPopup();
    QAbstractItemView* list = box.view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(box.model()->index(1, 0)).center());
    EXPECT_EQ(box.currentText(), "B");
    EXPECT_EQ(Ticked(box), QStringList({"B"}));
    // Row 0 is ticked second but named first: the text follows the order of the rows, not of the
    // clicks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(box.model()->index(0, 0)).center());
    EXPECT_EQ(box.currentText(), "A; B");
    box.hidePopup();
}

class ObjectComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCustomTypes(); }

    domain::Material* CurrentMaterial(const ObjectComboBox& box)
    {
        return dynamic_cast<domain::Material*>(box.GetCurrentObject());
    }

    test::SampleViewDocument m_document;
};

TEST_F(ObjectComboBoxTest, TheCommonObjectClassListsTasksAndLocations)
{
    // Passing 0 asks for neither a none entry nor creation entries, so each entry has to stand for
    // an object, as the last loop asserts.
    ObjectComboBox box(domain::Object::ClassId(), 0);
    std::vector<const domain::Object*> listed;
    for (int i = 0; i < box.count(); ++i) {
        box.setCurrentIndex(i);
        listed.push_back(box.GetCurrentObject());
    }
    const auto isListed = [&listed](const domain::Object* object) {
        return std::find(listed.begin(), listed.end(), object) != listed.end();
    };
    const auto& sample = m_document.GetSample();
    for (const domain::Object* object : std::initializer_list<const domain::Object*> {
             sample.road, sample.sectionA, sample.sectionB, sample.cutTask, sample.fillTask}) {
        EXPECT_TRUE(isListed(object)) << object->GetName();
    }
    for (const domain::Object* object :
        std::initializer_list<const domain::Object*> {sample.workCalendar, sample.rock, sample.fill}) {
        EXPECT_FALSE(isListed(object)) << object->GetName();
    }
    for (const domain::Object* object : listed) {
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(dynamic_cast<const domain::Task*>(object) || dynamic_cast<const domain::Location*>(object));
    }
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.currentIndex(), -1);
    // The common class is replaced by the two classes it stands for here, tasks and locations.
    EXPECT_EQ(box.GetClassIds().size(), 2u);
}

TEST_F(ObjectComboBoxTest, ObjectsInNaturalOrder)
{
    // As plain text "Cut 10" would sort before "Cut 9", so the new names tell natural order from
    // alphabetical.
    m_document.Edit("Rename", [this] {
        m_document.GetSample().cutTask->SetName("Cut 10");
        m_document.GetSample().fillTask->SetName("Cut 9");
    });
    ObjectComboBox box(domain::Task::ClassId(), ObjectComboBox::ShowNone, [](const domain::Object& object) {
        return object.GetName().rfind("Cut", 0) == 0;
    });
    EXPECT_EQ(ChooserItemTexts(box), QStringList({"(None)", "Cut 9", "Cut 10"}));
    box.SetCurrentObject(m_document.GetSample().cutTask);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.GetCurrentObject(), m_document.GetSample().cutTask);
    // The road is a location and not in a list of tasks; the box falls back to the none entry at
    // index 0.
    box.SetCurrentObject(m_document.GetSample().road);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.GetCurrentObject(), nullptr);
}

TEST_F(ObjectComboBoxTest, CreationEntries)
{
    const ClassIdTranslator& translator = ClassIdTranslator::GetTable();
    ObjectComboBox one(domain::Material::ClassId(), ObjectComboBox::ShowNew);
    EXPECT_EQ(ChooserItemTexts(one).last(), "(New...)");

    ObjectComboBox two(ObjectComboBox::ClassIds {domain::Task::ClassId(), domain::Location::ClassId()},
        ObjectComboBox::ShowNew | ObjectComboBox::ShowNone);
    // The class names come from the translator and decide which entry is first, so the expected
    // pair is sorted as well.
    QStringList expected = {QString("(New %1...)").arg(translator.GetName(domain::Location::ClassId(), false)),
        QString("(New %1...)").arg(translator.GetName(domain::Task::ClassId(), false))};
    expected.sort(Qt::CaseInsensitive);
    const QStringList texts = ChooserItemTexts(two);
    EXPECT_EQ(texts.mid(texts.size() - 2), expected);
    EXPECT_EQ(texts.first(), "(None)");
}

TEST_F(ObjectComboBoxTest, NoneText)
{
    ObjectComboBox box(domain::Material::ClassId(), ObjectComboBox::ShowNone);
    box.SetNoneText("(No filter)");
    EXPECT_EQ(box.itemText(0), "(No filter)");
    // An empty text is ignored and the one before stays.
    box.SetNoneText("");
    EXPECT_EQ(box.GetNoneText(), "(No filter)");
    ObjectComboBox bare(domain::Material::ClassId(), 0);
    // Without ShowNone the text is remembered but gives no entry.
    bare.SetNoneText("(All)");
    EXPECT_EQ(bare.GetNoneText(), "(All)");
    EXPECT_FALSE(ChooserItemTexts(bare).contains("(All)"));
}

TEST_F(ObjectComboBoxTest, WithoutProjectThereAreNoEntries)
{
    SetCurrentDocument(nullptr);
    ObjectComboBox box(domain::Material::ClassId(), ObjectComboBox::ShowNone | ObjectComboBox::ShowNew);
    EXPECT_EQ(box.count(), 0);
    box.SetCurrentObject(m_document.GetSample().rock);
    EXPECT_EQ(box.currentIndex(), -1);
    // The current document is set outside the box, so the sample is put back here. The checks
    // above are EXPECTs, which do not leave the function when they fail.
    SetCurrentDocument(&m_document.GetDocument());
}

TEST_F(ObjectComboBoxTest, AcceptedCreationIsOneUndoStepAndBecomesCurrent)
{
    // Returning normally counts as accepting the dialog.
    ScopedObjectDialogAnswer answer([](domain::Object& object, QWidget*) { object.SetName("Gravel"); });
    ObjectComboBox box(domain::Material::ClassId(), ObjectComboBox::ShowNone | ObjectComboBox::ShowNew);
    box.SetCurrentObject(m_document.GetSample().rock);
    // The spies start after rock was chosen, so that choice is not counted.
    QSignalSpy created(&box, &ObjectComboBox::ObjectCreated);
    QSignalSpy selected(&box, &ObjectComboBox::SelectionChanged);
    const int steps = m_document.GetUndoCount();
    // The creation entry is the last one; making it current runs the dialog.
    box.setCurrentIndex(box.count() - 1);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    ASSERT_NE(CurrentMaterial(box), nullptr);
    EXPECT_EQ(CurrentMaterial(box)->GetName(), "Gravel");
    EXPECT_EQ(created.count(), 1);
    // Moving to the creation entry and on to the new object has to reach listeners as one change.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(ChooserItemTexts(box).contains("Gravel"));
}

TEST_F(ObjectComboBoxTest, CancelledCreationKeepsThePreviousObject)
{
    // This exception is how a dialog tells that it was cancelled.
    ScopedObjectDialogAnswer answer(
        [](domain::Object&, QWidget*) { HL_THROW(utils::UserCancelledException()); });
    ObjectComboBox box(domain::Material::ClassId(), ObjectComboBox::ShowNone | ObjectComboBox::ShowNew);
    box.SetCurrentObject(m_document.GetSample().rock);
    const int rockIndex = box.currentIndex();
    const int entries = box.count();
    QSignalSpy created(&box, &ObjectComboBox::ObjectCreated);
    QSignalSpy selected(&box, &ObjectComboBox::SelectionChanged);
    const int steps = m_document.GetUndoCount();
    box.setCurrentIndex(box.count() - 1);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(box.currentIndex(), rockIndex);
    EXPECT_EQ(box.GetCurrentObject(), m_document.GetSample().rock);
    EXPECT_EQ(box.count(), entries);
    EXPECT_EQ(created.count(), 0);
    EXPECT_EQ(selected.count(), 0);
    // Undoing now has to reach the edit made before the dialog; a step left over from the
    // cancelled creation would be undone instead.
    m_document.GetDocument().Undo();
    EXPECT_EQ(m_document.GetUndoCount(), steps - 1) << "the step before is still the last one";
}

TEST_F(ObjectComboBoxTest, CreationRejectedByTheFilterLeavesTheNoneEntry)
{
    ScopedObjectDialogAnswer answer([](domain::Object& object, QWidget*) { object.SetName("Hidden"); });
    ObjectComboBox box(domain::Material::ClassId(), ObjectComboBox::ShowNone | ObjectComboBox::ShowNew,
        [](const domain::Object& object) { return object.GetName() != "Hidden"; });
    QSignalSpy created(&box, &ObjectComboBox::ObjectCreated);
    box.setCurrentIndex(box.count() - 1);
    EXPECT_EQ(created.count(), 1);
    // The material was created, as the signal shows, but the filter gives it no entry, so the box
    // goes to the none entry instead of back to a creation entry.
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.GetCurrentObject(), nullptr);
}

} // namespace
} // namespace hl::gui
