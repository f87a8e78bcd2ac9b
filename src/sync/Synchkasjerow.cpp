/*
 * Shows cashiers in the shared table view and adds a cashier panel: seven rights as TAK/NIE, the
 * last log-in and log-out, a logged-in warning, and the password behind a button. ClearDetails
 * empties all of it. ShowRegisterDetails and ShowPcDetails fill it from a register or a PC record;
 * the PC record carries only the rights and the password.
 */
#include "sync/Synchkasjerow.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "common/text.h"
#include "image/fields.h"

QString SyncDateText(const char* p) {
    // A cashier who never logged in has no date at all.
    if (Word(p) == 0 && p[2] == 0 && p[3] == 0) return QStringLiteral("brak");
    // Month and day are shown without a leading zero, hour and minute with one, so hour 9 and
    // minute 5 give "09:05".
    return QStringLiteral("%1-%2-%3  %4:%5")
        .arg(Word(p))
        .arg(uint8_t(p[2]))
        .arg(uint8_t(p[3]))
        .arg(uint8_t(p[4]), 2, 10, QLatin1Char('0'))
        .arg(uint8_t(p[5]), 2, 10, QLatin1Char('0'));
}

namespace {
// Each text is shared by the button's first text, ClearDetails and Button6Click.
const QString kShow = QStringLiteral("Pokaż hasło");
const QString kHide = QStringLiteral("Ukryj hasło");

const SyncWindowDescription& Description() {
    using D = DetailField;
    // Built once, on the first call; the detail fields sit at fixed offsets from 26 to 60.
    static const SyncWindowDescription d{
        .member = SyncMemberOf(RegisterTable::Cashiers),
        .className = "TSynchronizacjaBazyKasjerow",
        .caption = QStringLiteral("Podgląd bazy kasjerów"),
        .pcCaption = QStringLiteral("Baza kasjerów PC"),
        .registerCaption = QStringLiteral("Baza kasjerów Zelk Tuvo"),
        .sendCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do kasy"),
        .copyCaption = QStringLiteral("Skopiuj zaznaczone\nrekordy do PC"),
        .deleteCaption = QStringLiteral("Usuń"),
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie kasjerów z klawiatury kasy"),
        .confirmShown = false,  // its flag stays 0
        .details = {{QStringLiteral("Utarg gotówkowy"), D::Money, 26},
                    {QStringLiteral("Utarg całkowity"), D::Money, 30},
                    {QStringLiteral("Liczba wydanych paragonów"), D::Count16, 34},
                    {QStringLiteral("Liczba anulowanych paragonów"), D::Count16, 36},
                    {QStringLiteral("Kwota anulowanych paragonów"), D::Money, 38},
                    {QStringLiteral("Liczba storno"), D::Count16, 42},
                    {QStringLiteral("Kwota storno"), D::Money, 44},
                    {QStringLiteral("Wpłaty do kasy"), D::Money, 48},
                    {QStringLiteral("Wypłaty z kasy"), D::Money, 52},
                    {QStringLiteral("Zwroty opakowań zwrotnych"), D::Money, 56},
                    {QStringLiteral("Wydania opakowań zwrotnych"), D::Money, 60}},
    };
    return d;
}

// Seven captions in the order of the seven flag bytes ShowRights reads; a caption added here needs
// a wider slice in both Show methods.
const QStringList kRightCaptions = {
    QStringLiteral("Możliwość wykonywania raportów niezerujących"), QStringLiteral("Możliwość wykonywania raportów zerujących"),
    QStringLiteral("Możliwość ręcznego udzielania rabatów"),        QStringLiteral("Możliwość udzielania rabatów z bazy"),
    QStringLiteral("Możliwość anulowania paragonu"),                QStringLiteral("Możliwość wykonywania operacji storno"),
    QStringLiteral("Możliwość wykonywania wpłat i wypłat z kasy")};
}  // namespace

TSynchronizacjaBazyKasjerow::TSynchronizacjaBazyKasjerow(Services& services, QWidget* parent)
    : TSynchronizacjaTabeli(services, Description(), parent) {
    QFormLayout* form = SideDetailsLayout();
    for (const QString& caption : kRightCaptions) {
        auto* value = new QLabel(this);
        // The labels are named Right1 to Right7, from the count taken before each label is
        // appended.
        value->setObjectName(QStringLiteral("Right%1").arg(Rights.size() + 1));
        Rights << value;
        form->addRow(caption, value);
    }
    LastLogIn = Named(new QLabel(this), "LastLogIn");
    LastLogOut = Named(new QLabel(this), "LastLogOut");
    // Room for the whole date, so it is never cut off.
    for (QLabel* l : {LastLogIn, LastLogOut})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31  23:59")) + 4);
    form->addRow(QStringLiteral("Ostatnie logowanie:"), LastLogIn);
    form->addRow(QStringLiteral("Ostatnie wylogowanie:"), LastLogOut);
    LoggedIn = Named(new QLabel(QStringLiteral("KASJER ZALOGOWANY!"), this), "LoggedIn");
    LoggedIn->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Password = Named(new QLabel(this), "Password");
    Button6 = Named(new QPushButton(kShow, this), "Button6");
    form->addRow(LoggedIn);
    form->addRow(Button6, Password);
    connect(Button6, &QPushButton::clicked, this, &TSynchronizacjaBazyKasjerow::Button6Click);
    // The panel starts empty, with the warning and the password hidden.
    ClearDetails();
}

void TSynchronizacjaBazyKasjerow::Button6Click() {
    // The new state is the opposite of the current visibility, and the button then names the other
    // action.
    const bool show = !Password->isVisible();
    Password->setVisible(show);
    Button6->setText(show ? kHide : kShow);
}

void TSynchronizacjaBazyKasjerow::ClearDetails() {
    // The base is cleared first, then the cashier panel; the password goes back to hidden, with
    // the button text to match.
    TSynchronizacjaTabeli::ClearDetails();
    for (QLabel* l : Rights) l->clear();
    LastLogIn->clear();
    LastLogOut->clear();
    LoggedIn->hide();
    Password->clear();
    Password->hide();
    Button6->setText(kShow);
}

void TSynchronizacjaBazyKasjerow::ShowRights(const QByteArray& flags) {
    // Stops at the shorter of the labels and the flags; any nonzero byte shows as TAK.
    for (int i = 0; i < Rights.size() && i < flags.size(); ++i)
        Rights[i]->setText(flags[i] ? QStringLiteral("TAK") : QStringLiteral("NIE"));
}

void TSynchronizacjaBazyKasjerow::ShowRegisterDetails(const QByteArray& r) {
    // 247 bytes are needed because the logged-in flag is read at 246; a shorter record leaves the
    // panel as it was.
    if (r.size() < 247) return;
    // Rights sit at 224-230, the two six-byte dates at 231 and 237, and the password's four bytes
    // at 22.
    ShowRights(r.mid(224, 7));
    LastLogIn->setText(SyncDateText(r.constData() + 231));
    LastLogOut->setText(SyncDateText(r.constData() + 237));
    LoggedIn->setVisible(r[246] != 0);
    Password->setText(FromCp1250Field(r.constData() + 22, 4));
}

void TSynchronizacjaBazyKasjerow::ShowPcDetails(const QByteArray& pc) {
    // 33 bytes cover the rights at 26-32. The PC record has no dates or logged-in flag, so those
    // labels keep what they held.
    if (pc.size() < 33) return;
    ShowRights(pc.mid(26, 7));
    Password->setText(FromCp1250Field(pc.constData() + 22, 4));
}
