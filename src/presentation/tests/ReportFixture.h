#pragma once

// A report under the sample plan's settings root, with setters for its
// list properties as the report editor sets them.

#include "PresentationFixture.h"

#include "presentation/Report.h"
#include "presentation/ReportRow.h"
#include "serialization/ObjectFactory.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace hl::presentation::test {

struct ReportFixture : PresentationFixture {
    Report* report = nullptr;

    ReportFixture()
    {
        Edit([&] { report = serialization::Create<Report>(static_cast<domain::Object*>(&settings)); });
    }

    // Sets a list property ("columns", "groupBy", "sortBy") in its own step.
    void SetList(const char* property, const Report::Columns& names)
    {
        Edit([&] { ASSERT_TRUE(report->GetProperty(property)->SetValue(std::any(names))); });
    }

    template <class T>
    void SetValue(const char* property, const T& value)
    {
        Edit([&] { ASSERT_TRUE(report->GetProperty(property)->SetValue(std::any(value))); });
    }

    std::unique_ptr<Report::Row> Evaluate() { return report->Evaluate(); }
};

// The object's code when the call throws the exception type, else a test failure.
template <class E>
auto CodeOfException(const std::function<void()>& call) -> decltype(std::declval<E>().GetCode())
{
    try {
        call();
    } catch (const E& error) {
        return error.GetCode();
    }
    ADD_FAILURE() << "no exception";
    return {};
}

} // namespace hl::presentation::test
