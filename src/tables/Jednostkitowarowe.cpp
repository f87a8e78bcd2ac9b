/*
 * Reads and writes the three programmable goods units kept in the register. Refresh asks the
 * register for them, fills the three fields and passes them to the application state. Send encodes
 * the three fields into one frame, transacts it and reports the outcome. Both paths finish in
 * KeepNames, so the app's unit list follows the fields after each completed exchange.
 */
#include "tables/Jednostkitowarowe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "link/exchange.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/registerlink.h"
#include "tables/settingvalues.h"

TJednostkiTowarowe::TJednostkiTowarowe(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TJednostkiTowarowe"));
    setWindowTitle(QStringLiteral("Programowalne jednostki towarowe"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Edycja jednostki programowalnej")));
    auto* fields = new QFormLayout;
    outer->addLayout(fields);
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit2 = Named(new QLineEdit(this), "Edit2");
    Edit3 = Named(new QLineEdit(this), "Edit3");
    int n = 1;
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        // Each unit is limited to three characters.
        e->setMaxLength(3);
        StorableText(e);
        fields->addRow(Caption(QStringLiteral("Jednostka nr %1").arg(n++), e), e);
    }
    auto* buttons = new QHBoxLayout;
    BitBtn6 = Named(new QPushButton(QStringLiteral("&Odśwież"), this), "BitBtn6");
    BitBtn2 = Named(new QPushButton(QStringLiteral(" &Wyślij do kasy"), this), "BitBtn2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Anuluj"), this), "BitBtn1");
    for (QPushButton* b : {BitBtn6, BitBtn2, BitBtn1}) buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(BitBtn6, &QPushButton::clicked, this, &TJednostkiTowarowe::BitBtn6Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TJednostkiTowarowe::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

void TJednostkiTowarowe::KeepNames() {
    // The goods editor names its unit list after what the register holds.
    s_.app.SetGoodsUnits({Edit1->text(), Edit2->text(), Edit3->text()});
}

void TJednostkiTowarowe::BitBtn6Click() {
    TransferScope scope(this);
    // When the transfer scope refuses, the fields and the app's unit list stay as they were.
    if (!scope) return;
    const RequestReply reply = Request(s_.link, RequestFrame(kSingleFrame, 'J', 0), 18);
    if (!reply.Data()) return;  // the read has told the user
    // The reply's payload gives the units in order, and the first three fill the three fields.
    const QStringList units = GoodsUnitsFromReply(reply.Payload());
    Edit1->setText(units[0]);
    Edit2->setText(units[1]);
    Edit3->setText(units[2]);
    // Only a reply with data reaches here, so a failed read never overwrites the stored unit
    // names.
    KeepNames();
}

void TJednostkiTowarowe::BitBtn2Click() {
    TransferScope scope(this);
    if (!scope) return;
    TellOutcome(Transact(s_.link,
                         GoodsUnitsFrame(GoodsUnitText(Edit1->text()), GoodsUnitText(Edit2->text()),
                                         GoodsUnitText(Edit3->text())),
                         Exchange{true, true, AckStyle::Plain, 0, 800, {}}),
                QStringLiteral("Jednostki towarowe zapisano w kasie."));
    // Runs whether or not the register accepted the write, so the app takes the fields' text even
    // after a refusal.
    KeepNames();
}
