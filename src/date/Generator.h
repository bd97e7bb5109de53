#pragma once

#include "date/Date.h"
#include "date/WorkTimeSpans.h"

#include <boost/operators.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace hl::date {

// A rule from which a work calendar is made. Generators are applied in order
// to one set of work intervals; each replaces, day by day, what the ones
// before it put on the days it covers. Covers [begin, end).
class Generator : boost::equality_comparable<Generator> {
public:
    virtual ~Generator() = default;

    virtual std::unique_ptr<Generator> Clone() const = 0;
    // Adds this generator's work for the days it covers within [from, to)
    // (absolute seconds) to the set.
    virtual void Generate(SecondSet& set, std::int64_t from, std::int64_t to) const = 0;

    virtual void SetName(const std::string& name);
    virtual std::string GetName() const;
    // An invalid date raises INVALID_DATE. When begin is no longer before
    // end, the other date moves to one day from the one set.
    virtual void SetBegin(const Date& begin);
    virtual void SetEnd(const Date& end);
    virtual Date GetBegin() const;
    virtual Date GetEnd() const;

    virtual bool IsEqual(const Generator& other) const = 0;

    friend bool operator==(const Generator& a, const Generator& b) { return a.IsEqual(b); }

protected:
    Generator();
    Generator(const Generator&) = default;
    Generator& operator=(const Generator&) = default;

    bool IsBaseEqual(const Generator& other) const;
    // For SetRepeatCount, which places the end without the begin/end rule.
    void StoreEnd(const Date& end) { m_end = end; }

private:
    std::string m_name;
    Date m_begin;
    Date m_end;
};

} // namespace hl::date
