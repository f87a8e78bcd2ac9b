#pragma once
// TKasy: the shop's registers of kasy.ini by name: added, changed, removed and
// tested here, one of them chosen as the register the program works with, and
// at a glance when each was last collected, last backed up and last failed
// (from the transfer log).
#include <QDateTime>
#include <QList>
#include <optional>

#include "common/Form.h"
#include "link/portsettings.h"
#include "link/registersfile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordsFilter;
class RecordsModel;

// What the transfer log says of one register: the times are invalid when the
// log of the last days holds nothing of the kind.
struct RegisterOverview {
    QDateTime lastSales, lastBackup, lastErrorAt;
    QString lastError;
};
// The overview of each register, newest day first over the log's days.
QList<RegisterOverview> OverviewFromLog(const QString& logDirectory, const QList<NamedRegister>& registers,
                                        const QDate& today);

class TKasy : public TForm {
    Q_OBJECT
public:
    explicit TKasy(Services& services, QWidget* parent = nullptr);

    QTableView* Grid1;         // the registers and their overview, in the file's order
    QLineEdit* EditNazwa;      // the register's name
    QLineEdit* EditPort;       // COM number, device, or network address
    QComboBox* ComboAdres;     // 1-9
    QComboBox* ComboPredkosc;  // "z ustawień transmisji" or a speed
    QPushButton* ButtonDodaj;
    QPushButton* ButtonZmien;
    QPushButton* ButtonUsun;
    QPushButton* ButtonTestuj;
    QPushButton* ButtonWybierz;
    QPushButton* ButtonZamknij;
    QLabel* Label1;            // the outcome of the last action

    void ButtonDodajClick();
    void ButtonZmienClick();
    void ButtonUsunClick();
    void ButtonTestujClick();
    void ButtonWybierzClick();
    const QList<NamedRegister>& Registers() const { return registers_; }
    QString FilePath() const;

protected:
    void FormShow() override;

private:
    void Fill();
    void ShowSelected();
    // The register as the fields give it, or nothing (the reason told).
    std::optional<NamedRegister> FromFields(int replacing);
    bool Save(const QList<NamedRegister>& registers);
    // The line settings that reach the register.
    // A register named by a device or an address takes COM 99 for it.
    PortSettings SettingsOf(const NamedRegister& r);
    QList<NamedRegister> registers_;
    RecordsModel* rows_;  // a row per register, with its overview from the log
};
