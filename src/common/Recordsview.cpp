#include "common/Recordsview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "common/recordsmodel.h"

QTableView* RecordsTable(QWidget* parent, RecordsFilter* shown, const QString& accessibleName) {
    auto* view = new QTableView(parent);
    view->setModel(shown);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->setAccessibleName(accessibleName);
    return view;
}

void SortOnHeadingClick(QTableView* view, RecordsFilter* filter) {
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, view, [header, filter](int column) {
        const Qt::SortOrder order = filter->SortByHeading(column);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
    });
}

void ReloadKeepingPlace(QAbstractItemView* view, RecordsModel& records) {
    const QModelIndex current = view->currentIndex();
    const bool selected = current.isValid() && view->selectionModel()->isSelected(current);
    const int row = current.row(), column = current.column();
    records.Reload();
    const QModelIndex again = view->model()->index(row, column);
    if (!again.isValid()) return;
    view->selectionModel()->setCurrentIndex(
        again, selected ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
}
