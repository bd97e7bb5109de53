/*
 * Times the repeated update of one PI element within a small alignment. PiAlignment owns three
 * elements and offers them through the CHorzAlntBase interface; its constructor updates each once,
 * and the benchmark then updates the middle one again and again.
 */
#include "alignment/AlntHeIp.h"
#include "alignment/HorzAlntBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Three PIs, the middle one with spirals and an arc, as alignments from
// intersection points hold them.
class PiAlignment : public CHorzAlntBase
{
public:
    PiAlignment()
    {
        m_elements.push_back(MakePi(0, 0, 0, 0, 0));
        m_elements.push_back(MakePi(400, 30, 40, 250, 60));
        m_elements.push_back(MakePi(700, 420, 0, 0, 0));
        // Runs only after all three elements are stored: during the update of element 0,
        // GetElement(1) would otherwise return null.
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            m_elements[i]->UpdateFromAlignment(*this, i);
    }

    double GetStartStation() const override { return 0.0; }
    bool GetLength(double* out) const override
    {
        *out = 0.0;
        return true;
    }
    std::size_t GetElementCount() const override { return m_elements.size(); }
    CHorzAlntElemBase* GetElement(std::size_t index) const override
    {
        // The index is unsigned, so one step before element 0 wraps to a huge value and gives
        // null, just like index 3.
        return index < m_elements.size() ? m_elements[index].get() : nullptr;
    }
    double GetStartX() const override { return 0.0; }
    double GetStartY() const override { return 0.0; }
    bool IsClosed() const override { return false; }
    std::int32_t GetIntValue() const override { return 0; }

    CAlntHeIp& Middle() { return *m_elements[1]; }

private:
    static std::unique_ptr<CAlntHeIp> MakePi(double x, double y, double entry, double radius, double exit)
    {
        auto element = std::make_unique<CAlntHeIp>();
        element->GetCurve().SetCurve(x, y, entry, radius, exit);
        return element;
    }

    // Owns the elements; the raw pointers from GetElement are valid only as long as the alignment
    // lives.
    std::vector<std::unique_ptr<CAlntHeIp>> m_elements;
};

// Re-chaining a curved PI element: incoming and outgoing directions, spirals
// and arc placed again.
void PiUpdateFromAlignment(benchmark::State& state)
{
    PiAlignment alignment;
    // The index passed must be the position of Middle(), which is 1.
    for (auto _ : state)
        benchmark::DoNotOptimize(alignment.Middle().UpdateFromAlignment(alignment, 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PiUpdateFromAlignment);

} // namespace
