#pragma once

// Tests of view settings and drawings: the sample plan with its settings
// root and one view settings object to draw on.

#include "PresentationFixture.h"

#include "domain/Location.h"
#include "presentation/ViewSettings.h"
#include "serialization/Transaction.h"

#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hl::presentation::test {

// The message of what the action throws; empty when it throws nothing.
inline std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// In a project file's text: the object's element without the first line
// after the field that holds the text (an entry of a stored list).
inline std::string RemoveEntry(const std::string& xml, const boost::uuids::uuid& objectId, const std::string& field,
    const std::string& text)
{
    return domain::test::EditObject(xml, objectId, [&](const std::string& element) {
        std::string result = element;
        const auto at = result.find(text, result.find(field));
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) {
            const auto lineStart = result.rfind('\n', at);
            const auto lineEnd = result.find('\n', at);
            result.erase(lineStart, lineEnd - lineStart);
        }
        return result;
    });
}

struct DrawingFixture : PresentationFixture {
    ViewSettings* view = nullptr;

    DrawingFixture()
    {
        Edit([&] { view = serialization::Create<ViewSettings>(&settings); });
    }

    // A filter to refer to, under the settings root.
    Filter* MakeFilter() { return serialization::Create<Filter>(&settings); }

    // Runs the action in a transaction that is rolled back.
    void Try(const std::function<void()>& action)
    {
        serialization::Transaction transaction(document->GetManager().GetTransactionManager());
        action();
    }

    // The live object of that class with that id after a reopen.
    template <class T>
    T* Find(Document& other, const T& object)
    {
        return domain::test::FindObject<T>(other.GetManager(), object.GetObjectId());
    }
};

} // namespace hl::presentation::test
