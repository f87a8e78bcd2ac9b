/*
 * Searches for registers on every COM port that opens and on the non-numeric ports listed in the
 * registers file, then connects to the one the user picks. Button1Click fills ComboBox1 together
 * with the parallel lists addresses and devices, one element per entry in the same order, and
 * Button2Click reads all three at the chosen index. The probes work on a copy of the link's
 * settings. The named-register port is pointed at each file device in turn and then restored, and
 * a port that was open before the search is reopened. Button5 only requests cancellation; the scan
 * polls for it.
 */
#include "link/Wyszukiwaniekasy.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/prompts.h"
#include "link/Podgladbufora.h"
#include "link/portpath.h"
#include "link/portscan.h"
#include "link/registerlink.h"
#include "link/registersfile.h"
#include "reports/registerinfo.h"

TWyszukiwanieKasyRS::TWyszukiwanieKasyRS(Services& services, TPokazBuforOdb* bufferView, QWidget* parent)
    : TForm(services, parent), bufferView_(bufferView) {
    setObjectName(QStringLiteral("TWyszukiwanieKasyRS"));
    setWindowTitle(QStringLiteral("Wyszukiwanie kasy"));
    auto* outer = new QVBoxLayout(this);
    Label6 = Named(new QLabel(QStringLiteral("Wyszukiwanie kas ZELK TUVO podłączonych do komputera"), this), "Label6");
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    outer->addWidget(Label6);
    Button1 = Named(new QPushButton(QStringLiteral("Wyszukaj"), this), "Button1");
    outer->addWidget(Button1, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(330);  // port, address and unique number
    row->addWidget(Caption(QStringLiteral("Numer portu:"), ComboBox1));
    row->addWidget(ComboBox1);
    Button2 = Named(new QPushButton(QStringLiteral("Połącz"), this), "Button2");
    row->addWidget(Button2);
    row->addStretch();
    outer->addLayout(row);
    auto* buttons = new QHBoxLayout;
    Button4 = Named(new QPushButton(QStringLiteral("Podgląd bufora odbiorczego"), this), "Button4");
    Button3 = Named(new QPushButton(QStringLiteral("&Wyjdz"), this), "Button3");
    buttons->addWidget(Button4);
    buttons->addStretch();
    buttons->addWidget(Button3);
    outer->addStretch();
    outer->addLayout(buttons);

    Panel1 = WaitPanel("Panel1", QStringLiteral("Trwa wyszukiwanie kas ZELK TUVO podłączonych do tego komputera..."));
    Panel1->findChild<QLabel*>()->setObjectName(QStringLiteral("Label2"));
    auto* grid = new QGridLayout;
    Label3 = Named(new QLabel(Panel1), "Label3");
    Label5 = Named(new QLabel(Panel1), "Label5");
    auto* addressCaption = Named(new QLabel(QStringLiteral("Adres kasy:"), Panel1), "Label4");
    addressCaption->setBuddy(Label5);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(addressCaption, 0, 1);
    grid->addWidget(Label5, 0, 2);
    static_cast<QVBoxLayout*>(Panel1->layout())->addLayout(grid);
    ProgressBar1 = Named(new QProgressBar(Panel1), "ProgressBar1");
    Panel1->layout()->addWidget(ProgressBar1);
    Button5 = Named(new QPushButton(QStringLiteral("Anuluj"), Panel1), "Button5");
    Panel1->layout()->addWidget(Button5);
    Panel1->setFixedSize(460, 150);
    setMinimumSize(500, 220);

    connect(Button1, &QPushButton::clicked, this, &TWyszukiwanieKasyRS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TWyszukiwanieKasyRS::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    connect(Button4, &QPushButton::clicked, this, [this] {
        if (bufferView_) bufferView_->ShowModal();
    });
    connect(Button5, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
    Button4->setEnabled(bufferView_ != nullptr);
}

// Uses the device text when one is given, otherwise the COM name. Port 2, address 3 and no unique
// number give ComPortName(2) followed by ", adres 3".
QString FoundRegisterText(const FoundRegister& r, const QString& device) {
    return (device.isEmpty() ? ComPortName(r.port) : device) + QStringLiteral(", adres %1").arg(r.address) +
           (r.unique.isEmpty() ? QString() : QStringLiteral(", nr unikatowy ") + r.unique);
}

// Each showing starts with no results, so Połącz stays disabled until a search finds something.
void TWyszukiwanieKasyRS::FormShow() {
    ComboBox1->clear();
    Button2->setEnabled(false);
    addresses.clear();
}

void TWyszukiwanieKasyRS::Button1Click() {
    TransferRun run(this, Button5);
    // When the run cannot start, nothing is changed.
    if (!run) return;
    RegisterLink& link = s_.link;
    const bool wasOpen = link.IsOpen();

    // The count pass: only the ports that open are probed.
    const QList<int> ports = OpenablePorts(link, [&](int) { run.Progress(); });
    Button2->setEnabled(false);
    ProgressBar1->setValue(0);
    Label3->clear();
    Label5->clear();
    run.ShowPanel(Panel1);
    link.ForgetReceived();
    ComboBox1->clear();
    addresses.clear();
    devices.clear();
    // The registers of kasy.ini that are not on a COM port (on the network, or
    // on a device of their own) are asked at the addresses the file gives.
    QMap<QString, QList<int>> far;
    // Only entries whose port is not a number are kept, keyed by that text. An address already
    // listed for a device is not added again, so two file entries for the same device and address
    // cost a single probe.
    for (const NamedRegister& r : ReadRegistersFile(RegistersFilePath(s_.app.startDirectory)).registers) {
        bool number = false;
        r.port.toInt(&number);
        if (!number && !far[r.port].contains(r.address)) far[r.port] << r.address;
    }
    int farProbes = 0;
    for (const QList<int>& a : std::as_const(far)) farProbes += int(a.size());
    // Nine probes per COM port plus one per file address: 3 ports and 2 file addresses give a
    // range of 27 + 2 = 29.
    ProgressBar1->setRange(0, int(ports.size()) * 9 + farProbes);

    // The probes run at 115200 baud on a copy of the settings: the user's own
    // settings and address are never touched.
    PortScan scan;
    scan.addresses = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    scan.settings = link.Settings();
    scan.settings->baud = 115200;
    // A probe takes a time-out's length: each one is shown.
    scan.probing = [&](int port, int address) {
        run.Progress(
            [&] {  // the panel moves and "Anuluj" can be pressed
                // For a file device, the probed port is the named-register port, so its current
                // path is shown instead of a COM name.
                Label3->setText(port == kNamedRegisterPort ? ComPortPath(port) : ComPortName(port));
                Label5->setText(QString::number(address));
                ProgressBar1->setValue(ProgressBar1->value() + 1);
            },
            true);
    };
    // Which register answered: two on one port are told apart by their numbers.
    scan.identify = [&](int address) {
        const auto info = ReadInformation(link, address, true);
        // Returns an empty string when the information cannot be read; FoundRegisterText then
        // leaves out the unique number.
        return info ? info->Text(InfoField::UniqueNumber).trimmed() : QString();
    };
    QList<FoundRegister> found = ScanPorts(link, ports, scan);
    // One empty string for each COM result keeps devices parallel to found; the entries appended
    // below get their device text.
    devices = QStringList(found.size());
    const QString named = ComPortPath(kNamedRegisterPort);
    // Each file device is probed through the named-register port, after UseRegisterPort points
    // that port at it, using only that device's addresses. A cancel stops the loop before the next
    // device.
    for (auto it = far.cbegin(); it != far.cend() && !link.CancelRequested(); ++it) {
        PortScan one = scan;
        one.addresses = it.value();
        UseRegisterPort(it.key());
        for (const FoundRegister& r : ScanPorts(link, {kNamedRegisterPort}, one)) {
            found << r;
            devices << it.key();
        }
    }
    SetComPortDevice(kNamedRegisterPort, named);  // as it was: the register worked with may be there
    for (int i = 0; i < found.size(); ++i) {
        // The item data is the port number. For file entries this is the named-register port, so
        // Button2Click uses devices to point it at the right device again.
        ComboBox1->addItem(FoundRegisterText(found[i], devices[i]), found[i].port);
        addresses << found[i].address;
    }
    run.Done();
    const bool cancelled = link.CancelRequested();

    if (!found.isEmpty()) {
        Button2->setEnabled(true);
        ComboBox1->setCurrentIndex(0);
    } else if (!cancelled) {
        s_.prompts.Message(QStringLiteral("Nie wykryto żadnej kasy podłączonej do tego komputera."));
    }
    // The connection is as it was before the search: a port that was open is
    // opened again, a closed one stays closed.
    if (wasOpen) link.OpenPort(link.Settings(), false);
}

// An index past the end of addresses means there is no usable entry. A COM entry opens the link on
// its own port number. A file entry first points the named-register port at its device again,
// because the search restored that port's path. The address is set only after the port opens.
void TWyszukiwanieKasyRS::Button2Click() {
    const int entry = ComboBox1->currentIndex();
    if (entry < 0 || entry >= addresses.size()) return;
    RegisterLink& link = s_.link;
    PortSettings chosen = link.Settings();
    chosen.port = devices.value(entry).isEmpty() ? ComboBox1->currentData().toInt() : UseRegisterPort(devices[entry]);
    link.ClosePort();
    if (link.OpenPort(chosen, true) != 0) return;  // told by the port; the form stays
    link.SetAddress(uint8_t(addresses[entry]));
    close();
}
