// The plotter module's entry, which the host's plotter loads with the first chart.
#include "platform/host/chart_plotter.h"
#include "platform/host/modules.h"

extern "C" const pc::PlotterModule pc_plotter_module{&pc::DrawChart};
