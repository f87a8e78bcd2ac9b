#include "history/barchart.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

std::unique_ptr<BarChart> NewBarChart(QWidget* parent, const QString& title, QString* why) {
    // Loaded once and never unloaded: the charts made keep using its code.
    static QString failure;
    static const NewBarChartEntry make = [] {
        // In the libraries' folder beside the program's own, as installed (bin/
        // and lib/) and in the build tree.
        QLibrary module(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" TUVO_CHARTS_MODULE)));
        auto entry = reinterpret_cast<NewBarChartEntry>(module.resolve(TUVO_BAR_CHART_ENTRY));
        if (!entry) failure = module.errorString();
        return entry;
    }();
    if (!make) {
        if (why) *why = failure;
        return nullptr;
    }
    return std::unique_ptr<BarChart>(make(parent, title));
}
