#include "SampleProject.h"

#include "domain/NextObjectId.h"
#include "domain/RandomUuid.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

// The next object made takes the given id, and only that one; an id no
// object took is dropped with its scope, and an outer scope's id waits
// under an inner one.
TEST(NextObjectIdTest, OnlyTheNextObjectTakesTheIdAndUnusedIdsEndWithTheirScope)
{
    Document document;
    const boost::uuids::uuid first = RandomUuid();
    const boost::uuids::uuid outer = RandomUuid();
    const boost::uuids::uuid inner = RandomUuid();
    document.Edit("Make", [&] {
        Project& project = document.GetProject();
        {
            const NextObjectId id(first);
            EXPECT_EQ(serialization::Create<Task>(project)->GetObjectId(), first);
            EXPECT_NE(serialization::Create<Task>(project)->GetObjectId(), first);
        }
        const boost::uuids::uuid dropped = RandomUuid();
        {
            const NextObjectId unused(dropped);
        }
        EXPECT_NE(NextObjectId::Take(), dropped);
        {
            const NextObjectId outerId(outer);
            {
                const NextObjectId innerId(inner);
                EXPECT_EQ(serialization::Create<Task>(project)->GetObjectId(), inner);
            }
            EXPECT_EQ(serialization::Create<Task>(project)->GetObjectId(), outer);
        }
    });
}
