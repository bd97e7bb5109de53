#include "presentation/ObjectPointerSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace hl::presentation {
namespace {

// Addresses as objects have them: distinct and eight bytes apart at least;
// never dereferenced.
const domain::Object* At(std::vector<std::byte>& storage, std::size_t index)
{
    return reinterpret_cast<const domain::Object*>(storage.data() + index * 8);
}

TEST(ObjectPointerSetTest, HoldsWhatWasInsertedThroughGrowthAndNothingElse)
{
    struct Case {
        std::size_t reserved;
        std::size_t inserted;
    };
    // Without room, with too little (the table grows several times while
    // full of entries) and with enough.
    for (const Case& test : {Case {0, 1000}, Case {10, 5000}, Case {5000, 5000}}) {
        SCOPED_TRACE(testing::Message() << "reserved " << test.reserved << ", inserted " << test.inserted);
        std::vector<std::byte> storage((test.inserted * 2 + 1) * 8);
        ObjectPointerSet set;
        set.Reserve(test.reserved);
        // Every second address, so that the others lie between held ones.
        for (std::size_t i = 0; i < test.inserted; ++i) {
            set.Insert(At(storage, i * 2));
        }
        EXPECT_EQ(set.Size(), test.inserted);
        std::size_t held = 0;
        std::size_t strays = 0;
        for (std::size_t i = 0; i < test.inserted * 2; ++i) {
            (i % 2 == 0 ? held : strays) += set.Contains(At(storage, i)) ? 1 : 0;
        }
        EXPECT_EQ(held, test.inserted);
        EXPECT_EQ(strays, 0u);
    }
}

TEST(ObjectPointerSetTest, NullAndRepeatsAddNothing)
{
    std::vector<std::byte> storage(64);
    ObjectPointerSet set;
    EXPECT_FALSE(set.Contains(At(storage, 0))) << "an empty set holds nothing";
    set.Insert(nullptr);
    set.Insert(At(storage, 1));
    set.Insert(At(storage, 1));
    EXPECT_EQ(set.Size(), 1u);
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_TRUE(set.Contains(At(storage, 1)));
}

} // namespace
} // namespace hl::presentation
