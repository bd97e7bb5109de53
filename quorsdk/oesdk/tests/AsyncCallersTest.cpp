/*
 * Checks commands that bind a target, one of its member functions and the arguments, and run the
 * call later through Execute. The tests change or destroy the caller's arguments between building
 * and running a command, so a command that kept references would give itself away. The targets
 * note what reached them, and Execute must hand back the operation's own result. The last test
 * checks the layout and distinctness of generated UUID texts.
 */
#include "NotificationManager/AsyncCallers.h"
#include "NotificationManager/MakeUuidText.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace jov::cloud;

namespace {

class CallerTargetBase
{
public:
    virtual ~CallerTargetBase() = default;
    virtual bool SetSite(std::u16string& site) { calls.push_back(u"base:" + site); return true; }
    // The numbers are checked through the result and the rest through the recorded text, so
    // together they cover all six arguments.
    bool Six(int a, double b, const std::u16string& c, std::u16string& d, long long e, bool f)
    {
        calls.push_back(c + d + (f ? u"!" : u"?"));
        return a == 1 && b == 2.5 && e == 5;
    }
    bool Fail() { return false; }
    std::vector<std::u16string> calls;
};

class CallerTargetDerived : public CallerTargetBase
{
public:
    bool SetSite(std::u16string& site) override { calls.push_back(u"derived:" + site); return true; }
};

} // namespace

TEST(CloudQueuedCallers, StoredStringIsIndependentOfTheCallersOne)
{
    CallerTargetDerived target;
    std::unique_ptr<IAsyncCommandBase> command;
    {
        // Held on the heap so that it is really freed at the end of the block, before Execute
        // runs.
        auto site = std::make_unique<std::u16string>(u"north");
        command = std::make_unique<details::Async1ArgCaller<CallerTargetBase, std::u16string&>>(
            &target, &CallerTargetBase::SetSite, *site);
        *site = u"changed";
    }
    EXPECT_TRUE(command->Execute());
    ASSERT_EQ(target.calls.size(), 1u);
    // Virtual operations dispatch to the most-derived override.
    EXPECT_EQ(target.calls[0], u"derived:north");
}

TEST(CloudQueuedCallers, ZeroAndSixArgumentsReturnTheOperationsResult)
{
    CallerTargetBase target;
    details::Async0ArgCaller<CallerTargetBase> fail(&target, &CallerTargetBase::Fail);
    EXPECT_FALSE(fail.Execute());

    std::u16string d = u"d";
    details::Async6ArgCaller<CallerTargetBase, int, double, const std::u16string&, std::u16string&, long long, bool>
        six(&target, &CallerTargetBase::Six, 1, 2.5, std::u16string(u"c"), d, 5LL, true);
    // The command was built while `d` was "d"; the recorded "cd!" shows that it does not look at
    // the variable again.
    d = u"x";
    EXPECT_TRUE(six.Execute());
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0], u"cd!");
}

TEST(CloudUuidText, IsARandomVersionFourUuid)
{
    std::set<std::u16string> seen;
    for (int round = 0; round < 64; ++round) {
        const std::u16string text = MakeUuidText();
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Counted from one: the dashes at 9, 14, 19 and 24 are the indices 8, 13, 18 and 23.
            const std::size_t position = i + 1;
            if (position == 9 || position == 14 || position == 19 || position == 24) {
                EXPECT_EQ(text[i], u'-') << position;
            } else {
                const bool hex = (text[i] >= u'0' && text[i] <= u'9') || (text[i] >= u'a' && text[i] <= u'f');
                EXPECT_TRUE(hex) << position;
            }
        }
        EXPECT_EQ(text[14], u'4');
        // The variant bits of this digit are binary 10, which leaves 8, 9, a and b.
        EXPECT_NE(std::u16string(u"89ab").find(text[19]), std::u16string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}
