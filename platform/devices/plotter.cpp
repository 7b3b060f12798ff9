// The plotter's connection: the wire between a program and the host's plotter.
#include "platform/plotter.h"

namespace pc {
namespace {

struct PlotterPort {
  Plotter* plotter = nullptr;
};
PlotterPort g_plotter;

}  // namespace

void ConnectPlotter(Plotter* plotter) { g_plotter.plotter = plotter; }

bool PlotChart(const Chart& chart, ChartFormat format, std::string_view path, std::string& error) {
  if (g_plotter.plotter == nullptr) {
    error = "no plotter is connected";
    return false;
  }
  return g_plotter.plotter->Plot(chart, format, path, error);
}

}  // namespace pc
