#pragma once

// Tests of view settings and drawings: the sample plan with its settings
// root and one view settings object to draw on.

#include "PresentationFixture.h"

#include "domain/Location.h"
#include "presentation/ViewSettings.h"
#include "serialization/Transaction.h"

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

struct DrawingFixture : PresentationFixture {
    ViewSettings* view = nullptr;

    DrawingFixture()
    {
        Edit([&] { view = serialization::Create<ViewSettings>(&settings); });
    }

    // A filter to refer to, under the settings root.
    FilterRef* MakeFilter()
    {
#if __has_include("presentation/Filter.h")
        return serialization::Create<Filter>(&settings);
#else
        return serialization::Create<domain::Object>(&settings);
#endif
    }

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
