/*
 * A dialog for picking a goods number. The grid shows the image's goods through a RecordsModel,
 * wrapped in a RecordsFilter that sorts when a heading is clicked. OK, Enter or a double click
 * turns the current row into its goods number, calls onChosen with it and closes the dialog.
 * FormShow reloads the model each time the dialog appears while a database is loaded.
 */
#include "goods/Listatowarow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/appstate.h"
#include "common/Recordsview.h"
#include "common/recordsmodel.h"
#include "goods/goodstable.h"
#include "image/imagestore.h"

TListaTowarow::TListaTowarow(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TListaTowarow"));
    setWindowTitle(QStringLiteral("Lista towarów"));
    resize(1028, 429);
    auto* layout = new QVBoxLayout(this);
    static const int widths[] = {43, 342, 45, 106, 138, 71, 74, 67, 77};
    goods = new RecordsModel(GoodsPickList(s_.image), this);
    shown = new RecordsFilter(*goods, nullptr, this);
    StringGrid1 = Named(new QTableView(this), "StringGrid1");
    StringGrid1->setModel(shown);
    SortOnHeadingClick(StringGrid1, shown);
    const QStringList& columns = goods->Columns();
    const QFontMetrics fm(StringGrid1->font());
    // Each column gets the larger of its width from the table and its heading's text width plus 16
    // pixels, so long headings stay readable in a larger desktop font.
    for (int c = 0; c < columns.size(); ++c)
        StringGrid1->setColumnWidth(c, qMax(widths[c], fm.horizontalAdvance(columns[c]) + 16));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setAccessibleName(QStringLiteral("Lista towarów"));
    layout->addWidget(StringGrid1, 1);
    Button1 = Named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Zamknij"), this), "Button2");
    layout->addLayout(ButtonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TListaTowarow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(StringGrid1, &QTableView::doubleClicked, this, &TListaTowarow::Button1Click);
}

void TListaTowarow::FormShow() {
    if (!s_.app.DatabaseLoaded()) return;  // the grid keeps what it showed
    goods->Reload();
    // The first row is selected so that Enter picks a record without a click.
    if (goods->Records() > 0) StringGrid1->selectRow(0);
}

bool TListaTowarow::FormKeyDown(int key) {
    if (key == Qt::Key_Return) {
        Button1Click();
        return true;
    }
    return TForm::FormKeyDown(key);
}

void TListaTowarow::Button1Click() {
    // The row is a position in the sorted view, and shown maps it back to the goods number. A
    // result of 0 or less means there is no record, so onChosen is skipped, but the dialog still
    // closes.
    const int number = shown->Number(StringGrid1->currentIndex().row());
    if (number > 0 && onChosen) onChosen(number);
    close();
}
