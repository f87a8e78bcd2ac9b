/*
 * A dialog that lists the goods of the work image with tick boxes, takes a bar height from a
 * slider, and prints a barcode sheet for the ticked rows. FormShow refills the list from the image
 * and resets the height to 20 mm each time the window opens. The slider's handler keeps barHeight
 * and rowHeight, always 15 mm more, in step with it. BitBtn1Click gathers each ticked row's
 * barcode and name by its goods number and hands them, with the current height, to a page layout
 * that the print module runs.
 */
#include "printing/Drukowaniekodowkreskowych.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/prompts.h"
#include "common/text.h"
#include "goods/goodstable.h"
#include "image/databaseedits.h"
#include "image/fields.h"
#include "image/layout.h"
#include "image/workimage.h"
#include "printing/Printer.h"
#include "printing/barcodesheet.h"
#include "common/Recordsview.h"

using namespace layout;

TDrukowanieKodowKreskowych::TDrukowanieKodowKreskowych(Services& services, QWidget* parent)
    : TForm(services, parent) {
    setObjectName(QStringLiteral("TDrukowanieKodowKreskowych"));
    setWindowTitle(QStringLiteral("Drukowanie kodów kreskowych"));
    resize(560, 640);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Drukowanie tablicy kodów kreskowych")));
    outer->addWidget(new QLabel(QStringLiteral("Zaznacz towary, dla których chcesz \nwydrukować kody kreskowe"), this));
    // Found by the barcode too, though it is shown under the list, not in it.
    CheckListBox1 = new RecordsList(this, "CheckListBox1", QStringLiteral("Towary"),
                                 {{QStringLiteral("Numer"), QStringLiteral("Nazwa"), QStringLiteral("Cena"),
                                   QStringLiteral("PTU"), QStringLiteral("Kod")},
                                  {0, 2},
                                  {4},
                                  {4, 30, 9, 3, 13}});
    outer->addWidget(CheckListBox1, 1);
    Label6 = Named(new QLabel(this), "Label6");
    outer->addWidget(Label6);
    auto* height = new QHBoxLayout;
    TrackBar1 = Named(new QSlider(Qt::Horizontal, this), "TrackBar1");
    TrackBar1->setRange(5, 70);
    TrackBar1->setSingleStep(5);
    TrackBar1->setPageStep(5);
    TrackBar1->setTickInterval(5);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    Label3 = Named(new QLabel(this), "Label3");
    height->addWidget(Caption(QStringLiteral("Wysokość kodu kreskowego:"), TrackBar1));
    height->addWidget(TrackBar1, 1);
    height->addWidget(Label3);
    outer->addLayout(height);
    auto* buttons = new QHBoxLayout;
    BitBtn2 = Named(new QPushButton(QStringLiteral("&Zaznacz/odznacz wszystko"), this), "BitBtn2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("   &Drukuj tablicę kodów kreskowych"), this), "BitBtn1");
    BitBtn6 = Named(new QPushButton(QStringLiteral("&Anuluj"), this), "BitBtn6");
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn6);
    outer->addLayout(buttons);

    // rowHeight is the bar height plus 15 mm, so the default 20 mm bar gives the 35 mm row that
    // FormShow sets directly.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int mm) {
        barHeight = mm;
        rowHeight = mm + 15;
        Label3->setText(QString::number(mm) + QStringLiteral(" mm"));
    });
    connect(CheckListBox1, &RecordsList::RowClicked, this, [this](int row) {
        Label6->setText(QStringLiteral("Kod towaru: ") +
                        QString::fromLatin1(GoodsBarcode(s_.image, CheckListBox1->Number(row))));
    });
    // tickAll_ starts true, so the first click ticks every row and flips the flag, and the second
    // click unticks them all; FormShow resets the flag.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        CheckListBox1->TickWhere([this](int) { return tickAll_; });
        tickAll_ = !tickAll_;
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TDrukowanieKodowKreskowych::BitBtn1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
}

void TDrukowanieKodowKreskowych::FormShow() {
    CheckListBox1->SetRows(GoodsRows(s_.image));
    Label6->clear();
    tickAll_ = true;
    // barHeight, rowHeight and Label3 are also set by hand below because setValue emits no
    // valueChanged when the slider already stands at 20.
    TrackBar1->setValue(20);
    barHeight = 20;
    rowHeight = 35;
    Label3->setText(QStringLiteral("20 mm"));
}

void TDrukowanieKodowKreskowych::BitBtn1Click() {
    QList<BarcodeItem> items;
    for (int i = 0; i < CheckListBox1->Count(); ++i) {
        if (!CheckListBox1->Ticked(i)) continue;
        const int n = CheckListBox1->Number(i);
        items << BarcodeItem{GoodsBarcode(s_.image, n), GoodsName(s_.image, n)};
    }
    if (items.isEmpty()) {
        s_.prompts.Message(QStringLiteral("Brak zaznaczonych towarów do wydrukowania"));
        return;
    }
    // The items and the height are captured by value because the layout function is called later,
    // inside the print module, once the printer's page metrics are known.
    const int height = barHeight;
    PrintListPages(s_.prompts, ListFont::Regular,
                   [items, height](const PageMetrics& m) { return LayoutBarcodeSheet(items, height, m); });
}
