// The module of the sales history's charts: Qt's bar charts behind BarChart.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QValueAxis>

#include "history/barchart.h"

namespace {

class QtBarChart : public BarChart {
public:
    QtBarChart(QWidget* parent, const QString& title) : view_(new QChartView(new QChart, parent)) {
        view_->setRenderHint(QPainter::Antialiasing);
        view_->chart()->setTitle(title);
        view_->chart()->legend()->hide();
    }
    QWidget* View() override { return view_; }

    void Show(const BarChartData& data) override {
        QChart* chart = view_->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* a : chart->axes()) {
            chart->removeAxis(a);
            delete a;  // the chart gives a removed axis back to its caller
        }
        QAbstractBarSeries* series = data.horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                                     : new QBarSeries;
        auto* set = new QBarSet(data.setName);
        for (qreal v : data.values) *set << v;
        series->append(set);
        chart->addSeries(series);
        series_ = series;
        auto* labels = new QBarCategoryAxis;
        labels->append(data.labels);
        labels->setLabelsVisible(data.labelsShown);
        auto* values = new QValueAxis;
        // The format is printf's (bytes, not text): the unit goes in the title.
        values->setLabelFormat(QStringLiteral("%.0f"));
        values->setTitleText(data.unit);
        chart->addAxis(labels, data.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        chart->addAxis(values, data.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        series->attachAxis(labels);
        series->attachAxis(values);
        values->applyNiceNumbers();  // round figures at the ticks
    }

    QList<qreal> Values() const override {
        QList<qreal> out;
        if (const QBarSet* set = series_ ? series_->barSets().value(0) : nullptr)
            for (int i = 0; i < set->count(); ++i) out << set->at(i);
        return out;
    }

private:
    QChartView* view_;
    QAbstractBarSeries* series_ = nullptr;  // the chart's
};

}  // namespace

extern "C" Q_DECL_EXPORT BarChart* NewTuvoBarChart(QWidget* parent, const QString& title) {
    return new QtBarChart(parent, title);
}
