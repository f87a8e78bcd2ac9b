#pragma once
// THistoriaSprzedazy: the sales history of a period for the registers chosen:
// the goods summed over it, the value per day or month as a chart, the top
// goods as a chart, the goods that did not sell; exported to CSV or printed.
#include <QList>
#include <memory>

#include "common/Form.h"
#include "history/saleshistory.h"

class BarChart;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class RecordsList;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class RecordsFilter;
class RecordsModel;

class THistoriaSprzedazy : public TForm {
    Q_OBJECT
public:
    explicit THistoriaSprzedazy(Services& services, QWidget* parent = nullptr);
    ~THistoriaSprzedazy() override;

    QDateEdit* DateEdit1;          // "Od"
    QDateEdit* DateEdit2;          // "Do"
    QListWidget* CheckListBox1;    // the registers, ticked to include
    QRadioButton* RadioButton1;    // "Dziennie"
    QRadioButton* RadioButton2;    // "Miesięcznie"
    QPushButton* Button1;          // "Pokaż"
    QLineEdit* Edit1;              // the filter
    QTabWidget* PageControl1;
    QTableView* Grid1;             // the goods of the period
    QWidget* Chart1;               // value per day or month
    QWidget* Chart2;               // the top goods by value
    RecordsList* ListBox1;         // goods not sold
    QLabel* Label1;                // the period's totals
    QPushButton* Button2;          // "Eksport do CSV"
    QComboBox* ComboBox1;          // the CSV's encoding: Windows-1250 or UTF-8
    QPushButton* Button3;          // "Drukuj"
    QPushButton* Button4;          // "Zamknij"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    // The goods rows as shown now: filtered and in the grid's order.
    QList<GoodsSum> ShownRows() const;
    // The bars of each chart, for a reader of their values.
    QList<qreal> TotalsValues() const;
    QList<qreal> TopValues() const;

protected:
    void FormShow() override;

private:
    HistoryQuery Query() const;
    void Filter();
    void LoadRegisters(SalesHistory& history);
    QList<GoodsSum> sums_;
    RecordsModel* sumsModel_;      // a row per entry of sums_, in its order
    RecordsFilter* sumsShown_;    bool merged_ = false;  // some rows sum several registers
    // Without the charts' module the charts' places say why.
    std::unique_ptr<BarChart> totals_;
    std::unique_ptr<BarChart> top_;
};
