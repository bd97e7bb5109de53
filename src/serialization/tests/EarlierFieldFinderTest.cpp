// The field of an earlier state found by its id, whichever order a later
// state asks in: the finder's shortcuts (the same place, the place after the
// last one found, the one after that, a walk, an index) must each give the
// field a plain search of every id gives.

#include "serialization/EarlierFieldFinder.h"
#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

using namespace hl::serialization;

namespace {

std::string ElementId(std::size_t i)
{
    return "m[" + std::to_string(i) + "]";
}

// An earlier state of a few named fields around a list of count elements.
std::vector<std::string> EarlierIds(std::size_t count)
{
    std::vector<std::string> ids {"name", "m"};
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(ElementId(i));
    }
    ids.insert(ids.end(), {"after", "last"});
    return ids;
}

// The ids the later state asks for, in its order.
using Layout = std::vector<std::string> (*)(std::size_t count);

std::vector<std::string> Same(std::size_t count)
{
    return EarlierIds(count);
}

// The element at 1 taken out: the list is one shorter, the rest moves.
std::vector<std::string> OneTakenOut(std::size_t count)
{
    std::vector<std::string> ids = EarlierIds(count);
    ids.erase(std::find(ids.begin(), ids.end(), ElementId(count - 1)));
    return ids;
}

// One element more at the end, and a new field after the list.
std::vector<std::string> TwoAdded(std::size_t count)
{
    std::vector<std::string> ids = EarlierIds(count + 1);
    ids.insert(ids.end() - 2, "new");
    return ids;
}

// Ten more elements and a few new fields: more misses than are walked.
std::vector<std::string> ManyAdded(std::size_t count)
{
    std::vector<std::string> ids = EarlierIds(count + 10);
    for (int i = 0; i < 12; ++i) {
        ids.push_back("extra" + std::to_string(i));
    }
    return ids;
}

std::vector<std::string> Reversed(std::size_t count)
{
    std::vector<std::string> ids = EarlierIds(count);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// As a file lists them: "m[10]" before "m[2]".
std::vector<std::string> ById(std::size_t count)
{
    std::vector<std::string> ids = EarlierIds(count);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every other field missing, the others from both ends.
std::vector<std::string> Scattered(std::size_t count)
{
    const std::vector<std::string> earlier = EarlierIds(count);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        ids.push_back(i % 2 == 0 ? earlier[i / 2] : "missing" + std::to_string(i));
        ids.push_back(earlier[earlier.size() - 1 - i / 2]);
    }
    return ids;
}

} // namespace

TEST(EarlierFieldFinder, FindsTheFieldAPlainSearchFinds)
{
    struct Case {
        const char* name;
        Layout layout;
    };
    const std::vector<Case> cases {
        {"same", Same},
        {"one taken out", OneTakenOut},
        {"two added", TwoAdded},
        {"many added", ManyAdded},
        {"reversed", Reversed},
        {"by id", ById},
        {"scattered", Scattered},
    };
    // A table short enough to walk, and one that is indexed.
    for (const std::size_t count : {std::size_t {8}, std::size_t {300}}) {
        const std::vector<std::string> earlierIds = EarlierIds(count);
        std::deque<SnapshotField> records;
        SharedFieldTable table;
        const std::uint8_t byte = 1;
        for (const std::string& id : earlierIds) {
            table.fields.push_back(&records.emplace_back(id, SnapshotField::FT_UINT8, &byte, 1));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(count));
            EarlierFieldFinder finder(&table);
            const std::vector<std::string> later = c.layout(count);
            for (std::size_t place = 0; place < later.size(); ++place) {
                const auto it = std::find(earlierIds.begin(), earlierIds.end(), later[place]);
                const std::uint32_t expected = it == earlierIds.end()
                    ? EarlierFieldFinder::NoIndex
                    : static_cast<std::uint32_t>(it - earlierIds.begin());
                EXPECT_EQ(finder.Find(place, later[place]), expected) << later[place] << " at " << place;
            }
        }
    }
    EarlierFieldFinder none(nullptr);
    EXPECT_EQ(none.Find(0, "name"), EarlierFieldFinder::NoIndex);
}
