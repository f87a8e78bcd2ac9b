/*
 * Finds the charts' module entry by its exported name and has it build the chart.
 */
#include "history/barchart.h"

#include "common/modules.h"

std::unique_ptr<BarChart> NewBarChart(QWidget* parent, const QString& title, QString* why) {
    const auto make =
        reinterpret_cast<NewBarChartEntry>(ModuleEntry("zelk-tuvo-charts", TUVO_BAR_CHART_ENTRY, why));
    // The caller owns the returned chart object.
    return make ? std::unique_ptr<BarChart>(make(parent, title)) : nullptr;
}
