/*
 * Keeps cloned elements in order behind the alignment interface, so that each can be updated
 * against the whole alignment and its own index. Add the elements first, then call Chain, which
 * goes from front to back.
 */
#pragma once

#include "alignment/AlntHe.h"
#include "alignment/HorzAlntBase.h"

#include <memory>
#include <vector>

// A minimal horizontal alignment for element tests: it owns clones of the
// elements and chains them from a start point and station.
class TestAlignment : public CHorzAlntBase
{
public:
    TestAlignment(double x = 0.0, double y = 0.0, double station = 0.0) : m_x(x), m_y(y), m_station(station) {}

    double GetStartStation() const override { return m_station; }
    // Stops at the first element without a length and then leaves the output untouched, so callers
    // must check the result.
    bool GetLength(double* out) const override
    {
        double total = 0.0;
        for (const auto& element : m_elements) {
            double length = 0.0;
            if (!element->GetLength(length))
                return false;
            total += length;
        }
        *out = total;
        return true;
    }
    std::size_t GetElementCount() const override { return m_elements.size(); }
    // Returns null past the end; the index operator below makes no such check.
    CHorzAlntElemBase* GetElement(std::size_t index) const override
    {
        return index < m_elements.size() ? m_elements[index].get() : nullptr;
    }
    double GetStartX() const override { return m_x; }
    double GetStartY() const override { return m_y; }
    bool IsClosed() const override { return false; }
    std::int32_t GetIntValue() const override { return 0; }

    // The reference is to the stored clone, not to the argument. It stays valid through later
    // calls, because the vector moves pointers and not elements.
    CAlntHe& Add(const CAlntHe& element)
    {
        m_elements.push_back(element.Clone());
        return *m_elements.back();
    }

    // Chains every element from the first on; returns what each answered.
    std::vector<std::size_t> Chain()
    {
        std::vector<std::size_t> results;
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            results.push_back(m_elements[i]->UpdateFromAlignment(*this, i));
        return results;
    }

    CAlntHe& operator[](std::size_t index) { return *m_elements[index]; }

private:
    double m_x;
    double m_y;
    double m_station;
    std::vector<std::unique_ptr<CAlntHe>> m_elements;
};
