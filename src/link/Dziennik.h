#pragma once
// TDziennikTransmisji: one day of the transfer log, all entries or those of one
// register, one outcome or the failures only, exported to CSV.
#include <QList>

#include "common/Form.h"
#include "link/transferlog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class RecordsFilter;
class RecordsModel;

class TDziennikTransmisji : public TForm {
    Q_OBJECT
public:
    explicit TDziennikTransmisji(Services& services, QWidget* parent = nullptr);

    QDateEdit* DateEdit1;     // the day
    QCheckBox* CheckBox1;     // "Tylko błędy"
    QComboBox* ComboBoxKasa;  // "Wszystkie kasy" or one port and address
    QComboBox* ComboBoxWynik; // "Wszystkie wyniki" or one outcome
    QPushButton* Button1;     // "Pokaż"
    QTableView* Grid1;
    QLabel* Label1;           // how many entries, how many failed
    QPushButton* Button2;     // "Eksport do CSV"
    QPushButton* Button3;     // "Zamknij"

    void Button1Click();
    void Button2Click();
    QList<LogEntry> Shown() const { return shown_; }

protected:
    void FormShow() override;

private:
    QString Directory() const;
    // The choices of a filter: "all" first, then what the day holds.
    static void Offer(QComboBox* box, const QString& all, const QStringList& values);
    static QString Register(const LogEntry& e);
    QList<LogEntry> shown_;
    RecordsModel* entries_;  // a row per entry of shown_
    RecordsFilter* sorted_;
};
