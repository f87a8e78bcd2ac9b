#pragma once
// The sales history's bar charts. Qt's chart library (with the OpenGL libraries
// it pulls in) is used by nothing else, so the charts are a module of their own,
// loaded when the first chart is made: the program starts without it.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

struct BarChartData {
    QString setName;  // what the bars measure
    QStringList labels;  // one per bar
    QList<qreal> values;
    QString unit;  // the value axis' title
    bool horizontal = false;
    bool labelsShown = true;
};

class BarChart {
public:
    virtual ~BarChart() = default;
    // The chart's view, owned by the parent it was made on.
    virtual QWidget* View() = 0;
    virtual void Show(const BarChartData& data) = 0;
    // The bars' values as drawn now.
    virtual QList<qreal> Values() const = 0;
};

// A chart titled `title` on `parent`; nullptr when the module cannot be loaded,
// `why` then says why.
std::unique_ptr<BarChart> NewBarChart(QWidget* parent, const QString& title, QString* why);

// The module's entry, looked up by this name.
#define TUVO_BAR_CHART_ENTRY "NewTuvoBarChart"
using NewBarChartEntry = BarChart* (*)(QWidget* parent, const QString& title);
