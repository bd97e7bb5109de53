#include "../WidgetBenchMain.h"

// The chart benchmarks paint and hover real views, headless.
int main(int argc, char** argv)
{
    return RunHeadlessWidgetBenchmarks(argc, argv);
}
