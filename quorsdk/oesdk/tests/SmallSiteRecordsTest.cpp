// Delays, operators and operator files: wire records, names, labels and
// property lists.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/Delay.h"
#include "vr2/Operator.h"
#include "vr2/OperatorFile.h"

#include <gtest/gtest.h>

#include <clocale>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

// Switches the C library to a German locale for the scope; `active` tells
// whether the system has one.
class GermanNumberLocale
{
public:
    GermanNumberLocale()
    {
        m_previous = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, name)) {
                active = true;
                break;
            }
    }
    ~GermanNumberLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    GermanNumberLocale(const GermanNumberLocale&) = delete;
    GermanNumberLocale& operator=(const GermanNumberLocale&) = delete;

    bool active = false;

private:
    std::string m_previous;
};

boost::shared_ptr<Operator> MakeSmallRecordOperator(const std::u16string& id, const std::u16string& first,
                                                    const std::u16string& last)
{
    auto person = boost::make_shared<Operator>();
    person->id = id;
    person->firstName = first;
    person->lastName = last;
    return person;
}

} // namespace

TEST(DelayRecord, ReadWrittenAndWithoutNameRefused)
{
    Delay delay;
    ASSERT_TRUE(RecordFromJsonText(delay, R"({"_id":"d1","name":"Rain","code":"R"})"));
    EXPECT_EQ(delay.name, u"Rain");
    EXPECT_EQ(delay.code, u"R");
    ASSERT_TRUE(RecordFromJsonText(delay, R"({"_id":"d1","name":"Wind"})"));
    EXPECT_EQ(delay.code, u"");
    EXPECT_NE(RecordToJsonText(delay).find(R"("_archived":false,"name":"Wind","code":"")"), std::string::npos)
        << RecordToJsonText(delay);
    EXPECT_THROW(RecordFromJsonText(delay, R"({"_id":"d2","code":"X"})"), std::runtime_error);
    EXPECT_EQ(delay.name, u"Wind");
    EXPECT_EQ(delay.GetDataType(false), u"vr::delay");
    EXPECT_EQ(delay.GetViewName(), "v_vr_delay_by_name");
}

TEST(OperatorRecord, NamesOnTwoLinesAndDisplayedWithABlank)
{
    Operator person;
    person.firstName = u"Ann";
    person.lastName = u"Lee";
    EXPECT_EQ(person.GetName(), u"Ann\nLee");
    EXPECT_EQ(person.GetDisplayName(), u"Ann Lee");
    EXPECT_EQ(person.GetLabel(), u"Ann Lee");
    person.SetName(u"Bob");
    EXPECT_EQ(person.firstName, u"Ann");
    EXPECT_EQ(person.lastName, u"Lee");
    EXPECT_EQ(person.GetChildDataType(), u"op::file");
}

TEST(OperatorRecord, OnlyAnIdReadsAsThreeEmptyNames)
{
    Operator person;
    person.firstName = u"Ann";
    ASSERT_TRUE(RecordFromJsonText(person, R"({"_id":"o1"})"));
    EXPECT_EQ(person.firstName, u"");
    EXPECT_EQ(person.GetName(), u"\n");
    const std::string text = RecordToJsonText(person);
    EXPECT_NE(text.find(R"("firstName":"","lastName":"","code":"")"), std::string::npos) << text;
}

TEST(OperatorFileRecord, ReadWrittenAndItsPlaceUnderItsOperator)
{
    FakeSites sites;
    sites.Add(MakeSmallRecordOperator(u"o1", u"Ann", u"Lee"));
    OperatorFile file;
    ASSERT_TRUE(RecordFromJsonText(file, R"({"_id":"f1","name":"a.txt","operator":"o1","veyra_file_id":"v1","size":1536})"));
    EXPECT_EQ(file.operatorId, u"o1");
    EXPECT_EQ(file.fileId, u"v1");
    EXPECT_EQ(file.size, 1536);
    EXPECT_TRUE(file.IsFile());
    EXPECT_EQ(file.GetParentId(), u"o1");
    EXPECT_EQ(file.GetParentDataType(), u"vr::operator");
    EXPECT_EQ(file.GetDomain(), "operator");
    EXPECT_EQ(file.GetPath(&sites, u">"), u"Ann Lee>a.txt");

    ASSERT_TRUE(RecordFromJsonText(file, R"({"_id":"f1","name":"b.txt"})"));
    EXPECT_EQ(file.size, 0);
    EXPECT_NE(RecordToJsonText(file).find(R"("name":"b.txt","operator":"","veyra_file_id":"","size":0)"),
              std::string::npos);
    EXPECT_THROW(RecordFromJsonText(file, R"({"_id":"f1","size":3})"), std::runtime_error);
}

TEST(OperatorFileRecord, LabelShowsKilobytesWithOneDecimal)
{
    const std::pair<std::int64_t, std::u16string> cases[] = {
        {1536, u"a.txt (1.5 KB)"}, {0, u"a.txt (0.0 KB)"}, {1024 * 1024, u"a.txt (1024.0 KB)"}};
    OperatorFile file;
    file.name = u"a.txt";
    for (const auto& [size, label] : cases) {
        file.size = size;
        EXPECT_EQ(file.GetLabel(), label) << size;
    }
}

TEST(OperatorFileRecord, LabelUsesTheDecimalCommaOfAGermanLocale)
{
    GermanNumberLocale german;
    if (!german.active)
        GTEST_SKIP() << "no German locale on this system";
    OperatorFile file;
    file.name = u"a.txt";
    file.size = 1536;
    EXPECT_EQ(file.GetLabel(), u"a.txt (1,5 KB)");
}

TEST(SmallRecordProperties, EntriesOfDelayOperatorAndOperatorFile)
{
    FakeSites sites;
    sites.Add(MakeSmallRecordOperator(u"o2", u"Zed", u"Young"));
    sites.Add(MakeSmallRecordOperator(u"o1", u"Ann", u"Lee"));
    Delay delay;
    Operator person;
    OperatorFile file;
    file.name = u"a.txt";
    file.operatorId = u"gone";
    file.size = 2048;
    jov_properties list;
    list.items.resize(5);
    EXPECT_EQ(delay.GetProperties(list, &sites), 2);
    EXPECT_EQ(person.GetProperties(list, &sites), 3);
    EXPECT_EQ(boost::any_cast<std::u16string>(list.items[1].key), u"Last Name");
    EXPECT_EQ(file.GetProperties(list, &sites), 3);
    // An operator that is not cached shows the first cached one by name.
    const auto& owner = boost::any_cast<const jov_option_string&>(list.items[1].value);
    EXPECT_EQ(owner.value, u"o1");
    EXPECT_EQ(owner.options, (OptionList{{u"o1", u"Ann Lee"}, {u"o2", u"Zed Young"}}));
    EXPECT_TRUE(list.items[1].readOnly);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<std::uint64_t>&>(list.items[2].value).value, 2048u);

    file.GetProperties(list, nullptr);
    EXPECT_EQ(boost::any_cast<const jov_option_string&>(list.items[1].value).value, u"");
}

TEST(SmallRecordProperties, ApplyingNamesAndTheRequiredValues)
{
    struct OperatorNamesCase
    {
        std::u16string first;
        std::u16string last;
        std::u16string message;
    };
    const OperatorNamesCase cases[] = {{u"", u"", u"A value is required for First Name"},
                                       {u"", u"Lee", u"A value is required for First Name"},
                                       {u"Ann", u"", u"A value is required for Last Name"},
                                       {u"Ann", u"Lee", u""}};
    for (const OperatorNamesCase& c : cases) {
        Operator person;
        jov_properties list;
        person.GetProperties(list, nullptr);
        list.items[0].value = c.first;
        list.items[1].value = c.last;
        list.items[2].value = std::u16string(u"C7");
        EXPECT_EQ(person.SetProperties(list), c.message);
        EXPECT_EQ(person.firstName, c.first);
        EXPECT_EQ(person.lastName, c.last);
        EXPECT_EQ(person.code, u"C7");
    }

    Delay delay;
    jov_properties list;
    delay.GetProperties(list, nullptr);
    list.items[1].value = std::u16string(u"D");
    EXPECT_EQ(delay.SetProperties(list), u"A value is required for Name");
    EXPECT_EQ(delay.code, u"D");

    // Only the name of an operator file is read; the rest may hold anything.
    OperatorFile file;
    file.operatorId = u"o1";
    jov_properties fileList;
    fileList.items.resize(3);
    fileList.items[0].value = std::u16string(u"b.txt");
    EXPECT_EQ(file.SetProperties(fileList), u"");
    EXPECT_EQ(file.name, u"b.txt");
    EXPECT_EQ(file.operatorId, u"o1");
}

TEST(SmallRecordProperties, OnlyMaterialAndTaskRefresh)
{
    Delay delay;
    Operator person;
    OperatorFile file;
    jov_properties list;
    EXPECT_FALSE(delay.RefreshProperties(list, nullptr));
    delay.GetProperties(list, nullptr);
    EXPECT_FALSE(delay.RefreshProperties(list, nullptr));
    EXPECT_FALSE(person.RefreshProperties(list, nullptr));
    EXPECT_FALSE(file.RefreshProperties(list, nullptr));
}

} // namespace oesdk_test
