/*
 * Keeps the shop's named registers in the registers file and shows for each one when the transfer
 * log last saw a sales download, a backup and a failure. OverviewFromLog scans the log backwards
 * from today, and the model calls it on every Reload, which Fill triggers. Add, change and remove
 * each build a changed copy of registers_, check it through FromFields and pass it to Save. Save
 * writes the file first and only then replaces registers_ and refills the table. A test probes the
 * register on borrowed settings and then restores the working link, while choosing a register
 * reopens the link on it and records it in the app state.
 */
#include "link/Kasy.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/Recordsview.h"
#include "common/appstate.h"
#include "common/recordsmodel.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/prompts.h"
#include "link/portpath.h"
#include "link/registerlink.h"
#include "link/transferlog.h"
#include "link/transmissionsettings.h"
#include "reports/registerinfo.h"

namespace {

// Used both as the speed combo's first item and as the table text for baud 0, meaning the
// transmission settings' speed applies.
const QString kFromSettings = QStringLiteral("z ustawień transmisji");

// A run of the sales download or of a copy from the register, by the window
// or command that ran it.
bool SalesRun(const QString& run) {
    // Matched by prefix, so a run name ending in " (name)" for a named register still counts.
    return run.startsWith(QStringLiteral("Ściąganie sprzedaży")) || run.startsWith(QLatin1String("zelk-tuvo-cli sales"));
}
bool BackupRun(const QString& run) {
    return run.startsWith(QStringLiteral("Kopiowanie danych z kasy")) || run.startsWith(QLatin1String("zelk-tuvo-cli backup"));
}

// An invalid time, meaning nothing was found, shows a dash.
QString When(const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("—"); }

}  // namespace

QList<RegisterOverview> OverviewFromLog(const QString& logDirectory, const QList<NamedRegister>& registers,
                                        const QDate& today) {
    // The result has one element per register, in the same order, so an index from owner addresses
    // registers_ and the table row alike.
    QList<RegisterOverview> out(registers.size());
    // An exchange is the register's when its run names it (the command line's
    // --register) or it went to the register's port and address.
    const auto owner = [&](const LogEntry& e) {
        // The first matching register wins. When two registers share a port and address, or a run
        // names one register while talking to another's port, the entry goes to the earlier one in
        // the list.
        for (int i = 0; i < registers.size(); ++i) {
            const NamedRegister& r = registers[i];
            if (e.runName.endsWith(QStringLiteral(" (") + r.name + QLatin1Char(')')) ||
                (e.port == RegisterPortLabel(r.port) && e.address == r.address))
                return i;
        }
        return -1;
    };
    // Three facts per register (sales, backup, error), so 4 registers give 12. The scan stops as
    // soon as all are found.
    int open = int(registers.size()) * 3;  // facts still to find
    for (int back = 0; back < TransferLog::kKeepDays && open > 0; ++back) {
        QList<LogEntry> day = TransferLog::ReadDay(logDirectory, today.addDays(-back));
        // Each day is walked from its last entry back, so the first entry taken for a kind is the
        // one written last.
        for (auto e = day.crbegin(); e != day.crend() && open > 0; ++e) {
            const int i = owner(*e);
            if (i < 0) continue;
            RegisterOverview& o = out[i];
            // take fills a time only once; older entries of the same kind leave it alone. Its
            // result lets the error text be set only together with its time.
            const auto take = [&](QDateTime& at) {
                if (at.isValid()) return false;
                at = e->time;
                --open;
                return true;
            };
            // Failure is tested first, so a failed sales or backup run counts as the last error
            // and never as the last download or copy.
            if (e->Failed()) {
                // With an empty error text, the result text is shown instead.
                if (take(o.lastErrorAt)) o.lastError = e->error.isEmpty() ? e->result : e->error;
            } else if (SalesRun(e->runName)) {
                take(o.lastSales);
            } else if (BackupRun(e->runName)) {
                take(o.lastBackup);
            }
        }
    }
    return out;
}

TKasy::TKasy(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TKasy"));
    setWindowTitle(QStringLiteral("Kasy"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Kasy sklepu")));

    rows_ = new RecordsModel(
        {.columns = {QStringLiteral("Nazwa"), QStringLiteral("Port"), QStringLiteral("Adres"), QStringLiteral("Prędkość"),
                     QStringLiteral("Ostatnie pobranie sprzedaży"), QStringLiteral("Ostatnia kopia"),
                     QStringLiteral("Ostatni błąd")},
         .load =
             [this] {
                 // The same directory rule as the transfer log window, so both read the same
                 // files.
                 const QString logDirectory = s_.link.Log() ? s_.link.Log()->Directory()
                                                            : s_.app.startDirectory + QStringLiteral("/dziennik");
                 const QList<RegisterOverview> overview = OverviewFromLog(logDirectory, registers_, s_.clock.Now().date());
                 QList<RecordRow> rows;
                 for (int i = 0; i < registers_.size(); ++i) {
                     const NamedRegister& r = registers_[i];
                     const RegisterOverview& o = overview[i];
                     // Keys start at 1; the row order is registers_ order.
                     rows.append({i + 1,
                                  {QString(r.name), RegisterPortLabel(r.port), QString::number(r.address),
                                   r.baud ? QString::number(r.baud) : QString(kFromSettings), When(o.lastSales),
                                   When(o.lastBackup),
                                   o.lastErrorAt.isValid() ? When(o.lastErrorAt) + QStringLiteral(": ") + o.lastError
                                                           : QStringLiteral("—")}});
                 }
                 return rows;
             }},
        this);
    // Unsorted: a row is the register at that place in the file.
    Grid1 = Named(RecordsTable(this, new RecordsFilter(*rows_, nullptr, this), QStringLiteral("Kasy")), "Grid1");
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(Grid1, 1);

    auto* form = new QFormLayout;
    EditNazwa = Named(new QLineEdit(this), "EditNazwa");
    EditNazwa->setMaxLength(60);
    EditPort = Named(new QLineEdit(this), "EditPort");
    EditPort->setPlaceholderText(QStringLiteral("3, /dev/ttyUSB0, tcp://HOST:PORT lub rfc2217://HOST:PORT"));
    ComboAdres = Named(new QComboBox(this), "ComboAdres");
    // Items 1 to 9 in order, so a combo index is always address minus 1, which ShowSelected and
    // FromFields rely on.
    for (int a = 1; a <= 9; ++a) ComboAdres->addItem(QString::number(a));
    ComboPredkosc = Named(new QComboBox(this), "ComboPredkosc");
    ComboPredkosc->addItem(kFromSettings);
    // The offered speeds follow kFromSettings, which stays at index 0.
    ComboPredkosc->addItems(OfferedBauds());
    form->addRow(Caption(QStringLiteral("Nazwa"), EditNazwa), EditNazwa);
    form->addRow(Caption(QStringLiteral("Port"), EditPort), EditPort);
    form->addRow(Caption(QStringLiteral("Adres kasy"), ComboAdres), ComboAdres);
    form->addRow(Caption(QStringLiteral("Prędkość"), ComboPredkosc), ComboPredkosc);
    outer->addLayout(form);

    ButtonDodaj = Named(new QPushButton(QStringLiteral("&Dodaj"), this), "ButtonDodaj");
    ButtonZmien = Named(new QPushButton(QStringLiteral("Zapisz &zmiany"), this), "ButtonZmien");
    ButtonUsun = Named(new QPushButton(QStringLiteral("&Usuń"), this), "ButtonUsun");
    ButtonTestuj = Named(new QPushButton(QStringLiteral("&Testuj połączenie"), this), "ButtonTestuj");
    ButtonWybierz = Named(new QPushButton(QStringLiteral("&Pracuj z tą kasą"), this), "ButtonWybierz");
    ButtonZamknij = Named(new QPushButton(QStringLiteral("Zam&knij"), this), "ButtonZamknij");
    outer->addLayout(ButtonRow({ButtonDodaj, ButtonZmien, ButtonUsun, ButtonTestuj, ButtonWybierz, ButtonZamknij}));
    Label1 = StatusLine();
    outer->addWidget(Label1);

    // Selecting a row copies that register into the edit fields.
    connect(Grid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TKasy::ShowSelected);
    connect(ButtonDodaj, &QPushButton::clicked, this, &TKasy::ButtonDodajClick);
    connect(ButtonZmien, &QPushButton::clicked, this, &TKasy::ButtonZmienClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TKasy::ButtonUsunClick);
    connect(ButtonTestuj, &QPushButton::clicked, this, &TKasy::ButtonTestujClick);
    connect(ButtonWybierz, &QPushButton::clicked, this, &TKasy::ButtonWybierzClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QWidget::close);
    resize(1100, 560);
}

QString TKasy::FilePath() const { return RegistersFilePath(s_.app.startDirectory); }

void TKasy::FormShow() {
    // Registers with problems are left out of the list; the rest load, and the problems are
    // reported after the table is filled.
    const RegistersFile file = ReadRegistersFile(FilePath());
    registers_ = file.registers;
    Label1->clear();
    Fill();
    if (!file.problems.isEmpty())
        s_.prompts.Message(QStringLiteral("W pliku kas są błędy; kasy z błędami pominięto:\n") + file.problems.join(QLatin1Char('\n')),
                           QStringLiteral("Kasy"), PromptIcon::Warning);
}

void TKasy::Fill() {
    rows_->Reload();
    Grid1->resizeColumnsToContents();
    // Reselecting row 0 puts the first register in the fields. With an empty list, the buttons
    // that need a row are disabled.
    if (!registers_.isEmpty()) Grid1->selectRow(0);
    const bool any = !registers_.isEmpty();
    for (QPushButton* b : {ButtonZmien, ButtonUsun, ButtonTestuj, ButtonWybierz}) b->setEnabled(any);
}

void TKasy::ShowSelected() {
    const int row = Grid1->currentIndex().row();
    if (row < 0 || row >= registers_.size()) return;
    const NamedRegister& r = registers_[row];
    EditNazwa->setText(r.name);
    EditPort->setText(r.port);
    ComboAdres->setCurrentIndex(r.address - 1);
    const int speed = ComboPredkosc->findText(QString::number(r.baud));
    // Index 0 is chosen for baud 0 and also for a speed the combo does not offer (findText gives
    // -1); 9600, if offered, selects its own item.
    ComboPredkosc->setCurrentIndex(r.baud && speed > 0 ? speed : 0);
}

std::optional<NamedRegister> TKasy::FromFields(int replacing) {
    NamedRegister r;
    r.name = EditNazwa->text().trimmed();
    r.port = EditPort->text().trimmed();
    r.address = ComboAdres->currentIndex() + 1;
    // Index 0 gives baud 0, meaning the transmission settings' speed.
    r.baud = ComboPredkosc->currentIndex() > 0 ? ComboPredkosc->currentText().toUInt() : 0;
    QString problem;
    if (r.name.isEmpty() || r.name.contains(QLatin1Char('[')) || r.name.contains(QLatin1Char(']')))
        problem = QStringLiteral("Podaj nazwę kasy (bez nawiasów kwadratowych).");
    else if (!RegisterPortUsable(r.port))
        problem = QStringLiteral("Port to numer COM 1-99, urządzenie (np. /dev/ttyUSB0) albo adres sieciowy "
                                 "tcp://HOST:PORT lub rfc2217://HOST:PORT.");
    // Names must be unique regardless of case, so "Kasa1" and "KASA1" clash. A change passes its
    // own row as replacing, so keeping the name passes; an add passes -1 and checks every row.
    for (int i = 0; problem.isEmpty() && i < registers_.size(); ++i)
        if (i != replacing && registers_[i].name.compare(r.name, Qt::CaseInsensitive) == 0)
            problem = QStringLiteral("Kasa o nazwie ") + r.name + QStringLiteral(" już jest na liście.");
    if (problem.isEmpty()) return r;
    s_.prompts.Message(problem, QStringLiteral("Kasy"), PromptIcon::Warning);
    return std::nullopt;
}

bool TKasy::Save(const QList<NamedRegister>& registers) {
    QString why;
    // The file is written before registers_ changes, so a failed write leaves the list and the
    // table as they were.
    if (WriteFileSafely(FilePath(), RegistersFileText(registers), true, &why) != FileWrite::Written) {
        s_.prompts.Message(QStringLiteral("Nie mogę zapisać pliku ") + FilePath() + QStringLiteral(": ") + why,
                           QStringLiteral("Kasy"), PromptIcon::Error);
        return false;
    }
    registers_ = registers;
    Fill();
    return true;
}

void TKasy::ButtonDodajClick() {
    const auto r = FromFields(-1);
    if (!r) return;
    QList<NamedRegister> changed = registers_;
    changed << *r;
    if (!Save(changed)) return;
    // An added register is always last, which is the row selected here after Fill selected row 0.
    Grid1->selectRow(int(registers_.size()) - 1);
    Label1->setText(QStringLiteral("Dodano kasę ") + r->name + QLatin1Char('.'));
}

void TKasy::ButtonZmienClick() {
    const int row = Grid1->currentIndex().row();
    if (row < 0 || row >= registers_.size()) return;
    const auto r = FromFields(row);
    if (!r) return;
    QList<NamedRegister> changed = registers_;
    changed[row] = *r;
    if (!Save(changed)) return;
    Grid1->selectRow(row);
    Label1->setText(QStringLiteral("Zapisano kasę ") + r->name + QLatin1Char('.'));
}

void TKasy::ButtonUsunClick() {
    const int row = Grid1->currentIndex().row();
    if (row < 0 || row >= registers_.size()) return;
    const QString name = registers_[row].name;
    if (s_.prompts.Ask(QStringLiteral("Usunąć kasę ") + name + QStringLiteral(" z listy kas?"), PromptButtons::YesNo,
                       PromptIcon::Question, QStringLiteral("Kasy")) != PromptAnswer::Yes)
        return;
    // Removal works on a copy, so declining the question or a failed save leaves registers_
    // untouched.
    QList<NamedRegister> changed = registers_;
    changed.removeAt(row);
    if (Save(changed)) Label1->setText(QStringLiteral("Usunięto kasę ") + name + QLatin1Char('.'));
}

PortSettings TKasy::SettingsOf(const NamedRegister& r) {
    // Starts from the working link's settings; only the port and, when nonzero, the speed come
    // from the register.
    PortSettings s = s_.link.Settings();
    s.port = UseRegisterPort(r.port);
    if (r.baud) s.baud = r.baud;
    return s;
}

void TKasy::ButtonTestujClick() {
    const int row = Grid1->currentIndex().row();
    if (row < 0 || row >= registers_.size()) return;
    const NamedRegister r = registers_[row];
    // When the run cannot start, nothing is probed and the link is untouched.
    TransferRun run(this);
    if (!run) return;
    RegisterLink& link = s_.link;
    // The open state and address of the working link are saved here and restored after the probe.
    const bool wasOpen = link.IsOpen();
    const uint8_t address = link.Address();
    // A probe on a copy of the settings: the register the program works with
    // stays as it was.
    const QString named = ComPortPath(kNamedRegisterPort);
    QString outcome;
    if (!link.OpenProbe(SettingsOf(r))) {
        outcome = QStringLiteral("Kasa ") + r.name + QStringLiteral(": nie mogę otworzyć portu ") + RegisterPortLabel(r.port) +
                  QLatin1Char('.');
    } else {
        // The probe asks the tested register's own address; a reply shows its unique number.
        const auto info = ReadInformation(link, r.address, true);
        outcome = info ? QStringLiteral("Kasa ") + r.name + QStringLiteral(" odpowiada: nr unikatowy ") +
                             info->Text(InfoField::UniqueNumber).trimmed() + QLatin1Char('.')
                       : QStringLiteral("Kasa ") + r.name + QStringLiteral(" nie odpowiada (") + RegisterPortLabel(r.port) +
                             QStringLiteral(", adres ") + QString::number(r.address) + QStringLiteral(").");
        link.CloseProbe();
    }
    run.Done();
    // Restoring happens on both paths, whether or not the probe port opened.
    SetComPortDevice(kNamedRegisterPort, named);  // the register worked with may be there
    link.SetAddress(address);
    // The working link reopens on its own settings only when it was open before the test.
    if (wasOpen) link.OpenPort(link.Settings(), false);
    Label1->setText(outcome);
    // Fill reloads the overview, which may now include the probe's log entries, and selects row 0,
    // so the tested row is selected again afterwards.
    Fill();
    Grid1->selectRow(row);
}

void TKasy::ButtonWybierzClick() {
    const int row = Grid1->currentIndex().row();
    if (row < 0 || row >= registers_.size()) return;
    const NamedRegister r = registers_[row];
    RegisterLink& link = s_.link;
    // The old port is closed before the new one opens. When the open fails, the method returns
    // before the address or the chosen register changes.
    link.ClosePort();
    if (link.OpenPort(SettingsOf(r), true) != 0) return;  // told by the port
    link.SetAddress(uint8_t(r.address));
    // The app records the register's name and the port the link actually opened.
    s_.app.ChooseRegister(r.name, link.Port());
    Label1->setText(QStringLiteral("Program pracuje z kasą ") + r.name + QStringLiteral(" (") + link.PortLabel() +
                    QStringLiteral(", adres ") + QString::number(r.address) + QStringLiteral(")."));
}
