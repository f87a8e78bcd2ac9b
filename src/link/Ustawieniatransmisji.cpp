/*
 * Shows and changes the serial link's port, line settings and register address, and links a COM
 * number to a USB adapter's stable name or to a network address. The constructor fills fixed lists
 * whose indexes encode the settings. FormShow copies the link's current PortSettings into them
 * through ShowSettings and refreshes the device names through ShowDevices. Button2Click reads the
 * widgets back into a copy of the link's settings, closes the port and reopens it, and sets the
 * address only after the port opens. Port choices are kept as item data on ComboBox1, so
 * SelectedPort works whatever entries the port filter leaves in the list.
 */
#include "link/Ustawieniatransmisji.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/prompts.h"
#include "link/netport.h"
#include "link/portpath.h"
#include "link/portscan.h"
#include "link/registerlink.h"
#include "link/transmissionsettings.h"

namespace {
// Bound once to the offered list. ComboBox2's indexes match positions in it, so indexOf turns a
// baud number into a combo index, and gives -1 when the rate is not offered.
const QStringList& kBauds = OfferedBauds();
}  // namespace

TUstawieniaTrans::TUstawieniaTrans(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TUstawieniaTrans"));
    setWindowTitle(QStringLiteral("Parametry transmisji"));
    auto* layout = new QVBoxLayout(this);
    Label1 = Named(new QLabel(QStringLiteral("Ustawienia parametrów transmisji"), this), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);

    auto* top = new QFormLayout;
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    top->addRow(Caption(QStringLiteral("Nr portu"), ComboBox1), ComboBox1);
    LabelUrzadzenie = Named(new QLabel(this), "LabelUrzadzenie");
    LabelUrzadzenie->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LabelUrzadzenie->setWordWrap(true);
    // Room for a device and an adapter's long by-id name on two lines: the window
    // does not grow when the text wraps, it would squeeze the settings below.
    LabelUrzadzenie->setMinimumHeight(2 * LabelUrzadzenie->fontMetrics().lineSpacing());
    LabelUrzadzenie->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addRow(QStringLiteral("Urządzenie"), LabelUrzadzenie);
    // A USB adapter gets another ttyUSB number in another socket; its by-id name
    // stays, so the COM number is linked to that.
    // A register behind a serial-device server is typed in as its address.
    ComboBoxById = Named(new QComboBox(this), "ComboBoxById");
    ComboBoxById->setEditable(true);
    // NoInsert keeps a typed address out of the item list, so ChosenDevice can tell typed text
    // from a listed adapter by comparing it with the current item's text.
    ComboBoxById->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxById->lineEdit()->setPlaceholderText(QStringLiteral("tcp://HOST:PORT lub rfc2217://HOST:PORT"));
    ComboBoxById->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxById->setMinimumContentsLength(48);  // the adapters' names are long
    ButtonPrzypisz = Named(new QPushButton(QStringLiteral("&Przypisz..."), this), "ButtonPrzypisz");
    auto* assign = new QHBoxLayout;
    assign->addWidget(ComboBoxById, 1);
    assign->addWidget(ButtonPrzypisz);
    top->addRow(Caption(QStringLiteral("Adapter USB lub adres sieciowy"), ComboBoxById), assign);
    layout->addLayout(top);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Ustawienia portu szeregowego"), this), "GroupBox1");
    auto* form = new QFormLayout(GroupBox1);
    ComboBox2 = Named(new QComboBox(GroupBox1), "ComboBox2");
    ComboBox2->addItems(kBauds);
    ComboBox3 = Named(new QComboBox(GroupBox1), "ComboBox3");
    // The index is the data-bit count minus 5, so index 3 is 8 bits; ShowSettings and Button2Click
    // convert with the same offset.
    ComboBox3->addItems({"5", "6", "7", "8"});
    ComboBox4 = Named(new QComboBox(GroupBox1), "ComboBox4");
    // The index is stored unchanged as PortSettings::parity, 0 to 4.
    ComboBox4->addItems({"Brak ", "Nieparzyste", "Parzyste", "Znacznik", "Odstęp"});
    ComboBox5 = Named(new QComboBox(GroupBox1), "ComboBox5");
    // Indexes 0, 1 and 2 are stored as stopBits, so 1.5 stop bits is code 1.
    ComboBox5->addItems({"1", "1.5", "2"});
    ComboBox6 = Named(new QComboBox(GroupBox1), "ComboBox6");
    // The index is the register address minus 1: index 0 is address 1.
    for (int a = 1; a <= 9; ++a) ComboBox6->addItem(QString::number(a));
    form->addRow(Caption(QStringLiteral("Liczba bitów na sekunde"), ComboBox2), ComboBox2);
    form->addRow(Caption(QStringLiteral("Ilość bitów danych"), ComboBox3), ComboBox3);
    form->addRow(Caption(QStringLiteral("Parzystość"), ComboBox4), ComboBox4);
    form->addRow(Caption(QStringLiteral("Bity stopu"), ComboBox5), ComboBox5);
    form->addRow(Caption(QStringLiteral("Adres kasy"), ComboBox6), ComboBox6);
    GroupBox4 = Named(new QGroupBox(QStringLiteral("Sterowanie przepływem"), GroupBox1), "GroupBox4");
    auto* flow = new QHBoxLayout(GroupBox4);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Xon / Xoff"), GroupBox4), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("RTS / CTS"), GroupBox4), "CheckBox2");
    flow->addWidget(CheckBox1);
    flow->addWidget(CheckBox2);
    form->addRow(GroupBox4);
    Button1 = Named(new QPushButton(QStringLiteral("&Wartości domyślne"), GroupBox1), "Button1");
    form->addRow(Button1);
    layout->addWidget(GroupBox1);

    CheckBox3 = Named(new QCheckBox(QStringLiteral("Pokazuj tylko dostępne porty"), this), "CheckBox3");
    layout->addWidget(CheckBox3);
    Button2 = Named(new QPushButton(QStringLiteral("&Zastosuj"), this), "Button2");
    Button3 = Named(new QPushButton(QStringLiteral("Za&mknij"), this), "Button3");
    layout->addLayout(ButtonRow({Button2, Button3}));

    // Each entry carries its port number as item data. "Brak" carries kNoPort, which SelectedPort
    // returns and Button2Click treats as a request to disconnect.
    ComboBox1->addItem(QStringLiteral("Brak"), kNoPort);
    for (int n = 1; n <= kMaxComPort; ++n) ComboBox1->addItem(ComPortName(n), n);
    ComboBox1->setCurrentIndex(0);
    SelectDefaults();
    // SelectDefaults leaves the address alone, so it is reset to address 1 separately, both here
    // and in Button1Click.
    ComboBox6->setCurrentIndex(0);

    // activated fires only on a user's choice, not on setCurrentIndex. Code that changes the port
    // therefore calls ComboBox1Change itself, as CheckBox3Click does. currentIndexChanged below
    // fires in both cases and keeps the device label current.
    connect(ComboBox1, &QComboBox::activated, this, &TUstawieniaTrans::ComboBox1Change);
    connect(CheckBox3, &QCheckBox::clicked, this, &TUstawieniaTrans::CheckBox3Click);
    connect(Button1, &QPushButton::clicked, this, &TUstawieniaTrans::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TUstawieniaTrans::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonPrzypisz, &QPushButton::clicked, this, &TUstawieniaTrans::ButtonPrzypiszClick);
    // The assign button is usable only while the adapter field holds non-blank text.
    connect(ComboBoxById, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { ButtonPrzypisz->setEnabled(!text.trimmed().isEmpty()); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        LabelUrzadzenie->setText(SelectedPort() == kNoPort ? QString() : PortDeviceText(SelectedPort()));
    });
}

// Fills each port entry's tooltip, the device label and the adapter list from a single listing of
// the by-id adapters. Index 0 is skipped because "Brak" has no device. Each adapter item shows its
// name with the device, or with the path when no device is known, and carries the path as item
// data for ChosenDevice. It runs again after an assignment and after the port list is rebuilt,
// since both change what the tooltips show.
void TUstawieniaTrans::ShowDevices() {
    const QList<SerialById> adapters = SerialByIdDevices();  // listed once for the whole port list
    for (int i = 1; i < ComboBox1->count(); ++i)
        ComboBox1->setItemData(i, PortDeviceText(ComboBox1->itemData(i).toInt(), adapters), Qt::ToolTipRole);
    LabelUrzadzenie->setText(SelectedPort() == kNoPort ? QString() : PortDeviceText(SelectedPort(), adapters));
    ComboBoxById->clear();
    for (const SerialById& s : adapters)
        ComboBoxById->addItem(s.name + QStringLiteral(" (") + (s.device.isEmpty() ? s.path : s.device) + QLatin1Char(')'),
                              s.path);
    // With no adapters listed, the field can only take an address, so the placeholder says so.
    if (ComboBoxById->count() == 0)
        ComboBoxById->lineEdit()->setPlaceholderText(QStringLiteral("brak adapterów USB; adres sieciowy: tcp://HOST:PORT lub rfc2217://HOST:PORT"));
    ButtonPrzypisz->setEnabled(!ComboBoxById->currentText().trimmed().isEmpty());
    ComboBoxById->lineEdit()->setCursorPosition(0);  // an adapter's name begins with what tells it apart
}

QString TUstawieniaTrans::ChosenDevice() const {
    const int i = ComboBoxById->currentIndex();
    if (i >= 0 && ComboBoxById->currentText() == ComboBoxById->itemText(i)) return ComboBoxById->itemData(i).toString();
    return ComboBoxById->currentText().trimmed();
}

void TUstawieniaTrans::ButtonPrzypiszClick() {
    const int port = SelectedPort();
    const QString device = ChosenDevice();
    // A real COM number and some device text are both required.
    if (port == kNoPort || device.isEmpty()) {
        s_.prompts.Message(QStringLiteral("Nie wybrano portu"));
        return;
    }
    // Text that looks like an address must parse fully. Anything else must begin with '/', so a
    // bare typed name is refused.
    const bool network = LooksLikeNetAddress(device);
    if (network && ParseNetAddress(device).kind == NetAddress::None) {
        s_.prompts.Message(QStringLiteral("Adres sieciowy kasy to tcp://HOST:PORT albo rfc2217://HOST:PORT, "
                                          "np. tcp://kasa-rynek.sklep.lan:4001."));
        return;
    }
    if (!network && !device.startsWith(QLatin1Char('/'))) {
        s_.prompts.Message(QStringLiteral("Wybierz adapter z listy albo wpisz adres sieciowy kasy: tcp://HOST:PORT lub "
                                          "rfc2217://HOST:PORT."));
        return;
    }
    // The question names the adapter by its visible list text, while the value stored is the path
    // from ChosenDevice.
    const QString question =
        network ? QStringLiteral("Przypisać kasę w sieci ") + device + QStringLiteral(" do portu ") + ComPortName(port) +
                      QStringLiteral("? Program będzie łączył się z nią przez serwer portów pod tym adresem.")
                : QStringLiteral("Przypisać adapter ") + ComboBoxById->currentText() + QStringLiteral(" do portu ") +
                      ComPortName(port) +
                      QStringLiteral("? Kasa zachowa ten numer portu także po przełożeniu adaptera do innego gniazda USB.");
    if (s_.prompts.Ask(question, PromptButtons::YesNo, PromptIcon::Question, QStringLiteral("Zelk Tuvo")) != PromptAnswer::Yes)
        return;
    QString error;
    // The lists are refreshed whether or not the assignment succeeded, so the tooltips show
    // whatever state AssignComPort left.
    if (!AssignComPort(port, device, &error)) s_.prompts.Message(error);
    ShowDevices();
}

void TUstawieniaTrans::SelectDefaults() {
    // If 115200 is not offered, the -1 from indexOf leaves no baud selected. Index 3 below is 8
    // data bits, index 0 is no parity and one stop bit, and both flow controls are switched off.
    ComboBox2->setCurrentIndex(kBauds.indexOf(QStringLiteral("115200")));
    ComboBox3->setCurrentIndex(3);
    ComboBox4->setCurrentIndex(0);
    ComboBox5->setCurrentIndex(0);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
}

void TUstawieniaTrans::EnableSettings(bool enabled) { GroupBox1->setEnabled(enabled); }

void TUstawieniaTrans::FormShow() {
    ShowSettings();
    ShowDevices();
}

// Each field is mapped through the constructor's index rules. A value that no entry stands for
// leaves the combo blank (-1) instead of showing a wrong one: dataBits 7 selects index 2, while
// dataBits 9 shows nothing. A port that is not in the current list, for instance one the port
// filter dropped, falls back to "Brak", which also disables the line settings.
void TUstawieniaTrans::ShowSettings() {
    const PortSettings& s = s_.link.Settings();
    const int entry = ComboBox1->findData(s.port);
    ComboBox1->setCurrentIndex(entry < 0 ? 0 : entry);
    EnableSettings(s.port != kNoPort);
    ComboBox2->setCurrentIndex(kBauds.indexOf(QString::number(s.baud)));  // none when not listed
    ComboBox3->setCurrentIndex(s.dataBits >= 5 && s.dataBits <= 8 ? s.dataBits - 5 : -1);
    ComboBox4->setCurrentIndex(s.parity <= 4 ? s.parity : -1);
    ComboBox5->setCurrentIndex(s.stopBits <= 2 ? s.stopBits : -1);
    CheckBox1->setChecked(s.xonXoff);
    CheckBox2->setChecked(s.rtsCts);
    // The address the link uses (a search may have chosen another), so that
    // "Zastosuj" keeps it.
    ComboBox6->setCurrentIndex(qBound(1, int(s_.link.Address()), 9) - 1);
}

// Index 0 is "Brak", which has no line settings to edit.
void TUstawieniaTrans::ComboBox1Change() { EnableSettings(ComboBox1->currentIndex() > 0); }

// Rebuilds the port list with every COM number, or only those OpenablePorts reports. The port is
// closed first and left closed; only Button2Click opens it again. The first real port is then
// selected if there is one. ComboBox1Change is called by hand because setCurrentIndex does not
// emit activated, and ShowDevices gives the new entries their tooltips.
void TUstawieniaTrans::CheckBox3Click() {
    s_.link.ClosePort();
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("Brak"), kNoPort);
    // The probes leave the link's settings as they were: the user's port is not
    // forgotten when the list is only looked at.
    const QList<int> ports = CheckBox3->isChecked() ? OpenablePorts(s_.link) : QList<int>();
    for (int n = 1; n <= kMaxComPort; ++n)
        if (!CheckBox3->isChecked() || ports.contains(n)) ComboBox1->addItem(ComPortName(n), n);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 1 ? 1 : 0);
    ComboBox1Change();
    ShowDevices();
}

void TUstawieniaTrans::Button1Click() {
    // The line settings a new form starts with; the chosen port stays.
    SelectDefaults();
    ComboBox6->setCurrentIndex(0);
}

int TUstawieniaTrans::SelectedPort() const { return ComboBox1->currentData().toInt(); }

// Starting from the link's current settings keeps any field the form does not show. A blank baud
// keeps the old rate. Blank data bits, parity or stop bits fall back to their first entry through
// qMax, giving dataBits 5, parity 0 and stopBits 0. A nonzero result from OpenPort means failure:
// the form shows the link's settings again and stays open, and the address is not changed, because
// SetAddress runs only after a successful open.
void TUstawieniaTrans::Button2Click() {
    RegisterLink& link = s_.link;
    const bool wasOpen = link.IsOpen();
    if (SelectedPort() == kNoPort) {
        // Choosing "Brak" disconnects instead of opening a port.
        link.Disconnect();
        close();
        return;
    }
    PortSettings s = link.Settings();
    s.port = SelectedPort();
    if (ComboBox2->currentIndex() >= 0) s.baud = ComboBox2->currentText().toUInt();
    s.dataBits = uint8_t(qMax(ComboBox3->currentIndex(), 0) + 5);
    s.parity = uint8_t(qMax(ComboBox4->currentIndex(), 0));
    s.stopBits = uint8_t(qMax(ComboBox5->currentIndex(), 0));
    s.xonXoff = CheckBox1->isChecked();
    s.rtsCts = CheckBox2->isChecked();
    link.ClosePort();
    if (link.OpenPort(s, true) != 0) {
        ShowSettings();
        // The previous port comes back as it was: open again only if it was open.
        if (wasOpen && link.Port() != kNoPort) link.OpenRegisterPort(false);
        return;
    }
    link.SetAddress(uint8_t(ComboBox6->currentIndex() + 1));
    close();
}
