/*
 * The shared window of the table-copy forms. It builds one checkable row per table of the
 * description, in the same order as tables_, so row i stands for tables_[i]. Ticks and SetTicks
 * convert between rows and tables by that index. Subclasses supply Button1Click and drive Panel1
 * by calling ResetProgress at the start of a run and ShowProgress as it moves on. Unoffered takes
 * a row's tick box away, so the select-all box and SetTicks leave that row alone. Button2 cancels
 * a running transfer, or closes the window when none is running.
 */
#include "copy/Tablecopy.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "copy/registercopy.h"
#include "link/registerlink.h"

TTableCopyForm::TTableCopyForm(Services& services, const TableCopyDescription& d, QWidget* parent)
    : TForm(services, parent), tables_(d.tables) {
    setObjectName(QLatin1String(d.className));
    setWindowTitle(d.caption);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(d.caption));
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    CheckListBox1->setAccessibleName(QStringLiteral("Tabele"));
    for (RegisterTable table : d.tables) {
        auto* item = new QListWidgetItem(Describe(table).Entry(), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The list is made tall enough to show every entry without scrolling: one row's height times
    // the number of tables, plus 8. For example, 20-pixel rows and 6 tables give 128.
    CheckListBox1->setMinimumHeight(CheckListBox1->sizeHintForRow(0) * int(d.tables.size()) + 8);
    outer->addWidget(CheckListBox1);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Zaznacz/odznacz wszystko"), this), "CheckBox1");
    outer->addWidget(CheckBox1);
    Button1 = Named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Anuluj"), this), "Button2");
    outer->addLayout(ButtonRow({Button1, Button2}));
    EnterPresses(Button1);

    Panel1 = WaitPanel("Panel1", QStringLiteral("Trwa kopiowanie..."));
    auto* panel = static_cast<QVBoxLayout*>(Panel1->layout());
    Label1 = Named(new QLabel(Panel1), "Label1");
    Label2 = Named(new QLabel(Panel1), "Label2");
    ProgressBar1 = Named(new QProgressBar(Panel1), "ProgressBar1");
    panel->addWidget(Label1, 0, Qt::AlignCenter);
    panel->addWidget(ProgressBar1);
    panel->addWidget(Label2, 0, Qt::AlignCenter);
    Panel1->setFixedSize(300, 120);
    setMinimumSize(340, 320);

    // Only rows that still have a tick box change, so rows marked by Unoffered keep their empty,
    // greyed look.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < CheckListBox1->count(); ++i) {
            QListWidgetItem* item = CheckListBox1->item(i);
            if (item->flags() & Qt::ItemIsUserCheckable) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // During a run this only asks the link to stop, and the copy routine ends after the record
        // in hand. Only when no transfer runs does the button close the window.
        if (TransferRunning()) s_.link.RequestCancel();
        else close();
    });
}

// Works by row index, so it relies on the list keeping the order of tables_. A row whose tick box
// was removed counts as not ticked.
QList<RegisterTable> TTableCopyForm::Ticks() const {
    QList<RegisterTable> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) ticked << tables_[i];
    return ticked;
}

// Tables missing from ticked are unticked. Rows without a tick box are skipped.
void TTableCopyForm::SetTicks(const QList<RegisterTable>& ticked) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->flags() & Qt::ItemIsUserCheckable)
            CheckListBox1->item(i)->setCheckState(ticked.contains(tables_[i]) ? Qt::Checked : Qt::Unchecked);
}

// The table must be one of tables_, because its index picks the row.
void TTableCopyForm::Unoffered(RegisterTable table, const QString& hint) {
    QListWidgetItem* item = CheckListBox1->item(int(tables_.indexOf(table)));
    // Still enabled, so a double click reaches it; only its tick box is gone.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Clearing the check-state data removes the tick box itself, not just the tick.
    item->setData(Qt::CheckStateRole, QVariant());
    item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    item->setToolTip(hint);
    item->setStatusTip(hint);
}

// A range of 0 to 0 turns the bar into a busy indicator until ShowProgress learns a total. The
// count label starts at 0.
void TTableCopyForm::ResetProgress() {
    Label1->clear();
    Label2->setText(QStringLiteral("0"));
    ProgressBar1->setRange(0, 0);
}

// With a total, the bar and the label show progress: done 30 of total 120 sets the bar to 30 of
// 120 and the label to "30 / 120". With total 0, only the count is written, and the bar keeps its
// previous range.
void TTableCopyForm::ShowProgress(const CopyProgress& p) {
    Label1->setText(p.table);
    if (p.total > 0) {
        ProgressBar1->setRange(0, p.total);
        ProgressBar1->setValue(p.done);
        Label2->setText(QStringLiteral("%1 / %2").arg(p.done).arg(p.total));
    } else {
        Label2->setText(QString::number(p.done));
    }
}
