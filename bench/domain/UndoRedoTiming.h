#pragma once

#include "serialization/HistoryManager.h"

#include <benchmark/benchmark.h>

namespace hl::bench {

// Times the undo of the history's last step, or its redo; the other
// direction, which puts the step back for the next round, is left out of
// the time. Labels the run "undo" or "redo".
inline void TimeUndoOrRedo(benchmark::State& state, serialization::HistoryManager& history, bool undo)
{
    for (auto _ : state) {
        if (undo) {
            history.Undo();
            state.PauseTiming();
            history.Redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            history.Undo();
            state.ResumeTiming();
            history.Redo();
        }
    }
    state.SetLabel(undo ? "undo" : "redo");
}

} // namespace hl::bench
