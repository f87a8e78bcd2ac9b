/*
 * A table model over record rows with an optional tick per record and sort keys built on demand.
 * Show or Reload replaces the rows, clears the ticks and drops every cached key, because the keys
 * are indexed by row. rowCount adds empty rows past the records; data answers those rows with
 * nothing but a zero number. RecordsFilter sits on top: it filters rows with the typed text and a
 * column search, and sorts through RecordsModel::Less while keeping empty rows last.
 */
#include "common/recordsmodel.h"

#include "common/text.h"

RecordsModel::RecordsModel(Description description, QObject* parent)
    : QAbstractTableModel(parent),
      d_(std::move(description)),
      valueKeys_(d_.columns.size()),
      textKeys_(d_.columns.size()) {}

void RecordsModel::Show(QList<RecordRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // One zero per record, or none at all when the list has no ticks; ticks_.size() is the bound
    // every tick check uses, so empty rows are never checkable.
    ticks_.assign(d_.ticks ? rows_.size() : 0, 0);
    valueKeys_.assign(d_.columns.size(), std::nullopt);
    textKeys_.assign(d_.columns.size(), std::nullopt);
    endResetModel();
}

int RecordsModel::Number(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].number : 0; }

const QStringList& RecordsModel::Cells(int row) const {
    // A static empty list lets rows without cells still return a reference.
    static const QStringList none;
    return row >= 0 && row < rows_.size() ? rows_[row].cells : none;
}

void RecordsModel::SetTicked(const QList<int>& rows, bool on) {
    // first starts past the end and last at -1, so only a real change makes last >= first. Rows
    // {5, 2, 9}, with 2 already in the asked state, give one notice for rows 5..9.
    int first = int(ticks_.size()), last = -1;
    for (int row : rows) {
        if (row < 0 || row >= int(ticks_.size()) || bool(ticks_[row]) == on) continue;
        ticks_[row] = on;
        first = qMin(first, row);
        last = qMax(last, row);
    }
    // One notice for the lot: ticking all of 2000 rows is one repaint.
    if (last >= first) emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
}

void RecordsModel::TickWhere(const std::function<bool(int)>& tick) {
    int first = int(ticks_.size()), last = -1;
    // tick is called once for every record row, in order, whatever its current state.
    for (int row = 0; row < int(ticks_.size()); ++row) {
        const bool on = tick(row);
        if (bool(ticks_[row]) == on) continue;
        ticks_[row] = on;
        first = qMin(first, row);
        last = qMax(last, row);
    }
    if (last >= first) emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
}

bool RecordsModel::Less(int row, int other, int column) const {
    // A column out of range compares every pair as equal, so the order stays as it is.
    if (column < 0 || column >= d_.columns.size()) return false;
    if (d_.numericColumns.contains(column)) {
        auto& keys = valueKeys_[column];
        if (!keys) {
            keys.emplace();
            keys->reserve(rows_.size());
            for (const RecordRow& r : rows_) {
                QString digits;
                // Spaces are dropped and a comma becomes a decimal point: "-1 234,50" becomes
                // "-1234.50", that is -1234.5. Text that is not a number also converts to 0.
                for (QChar c : r.cells.value(column))
                    if (!c.isSpace()) digits.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
                keys->push_back(digits.toDouble());  // an empty cell sorts as 0
            }
        }
        // row and other must be record rows; RecordsFilter::lessThan never passes an empty row
        // here.
        return (*keys)[row] < (*keys)[other];
    }
    auto& keys = textKeys_[column];
    if (!keys) {
        keys.emplace();
        keys->reserve(rows_.size());
        // A row shorter than the column gets an empty string's key.
        for (const RecordRow& r : rows_) keys->push_back(PolishSortKey(r.cells.value(column)));
    }
    return (*keys)[row].compare((*keys)[other]) < 0;
}

int RecordsModel::rowCount(const QModelIndex& parent) const {
    // 3 records with emptyRowsAfter 1 and leastRows 10 show 10 rows; 20 records show 21.
    return parent.isValid() ? 0 : qMax(int(rows_.size()) + d_.emptyRowsAfter, d_.leastRows);
}

int RecordsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(d_.columns.size()); }

QVariant RecordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Answered for any valid row; Number gives 0 past the records.
    if (role == NumberRole) return Number(index.row());
    if (role == Qt::CheckStateRole && index.column() == 0 && index.row() < int(ticks_.size()))
        return ticks_[index.row()] ? Qt::Checked : Qt::Unchecked;
    if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && index.row() < rows_.size())
        return rows_[index.row()].cells.value(index.column());
    if (role == Qt::ToolTipRole && index.row() < rows_.size()) {
        const QString tip = rows_[index.row()].tips.value(index.column());
        // An empty tip gives no tooltip at all rather than an empty one.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    // Empty rows are aligned too, since this check does not look at the row.
    if (role == Qt::TextAlignmentRole && d_.rightAligned.contains(index.column()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < d_.columns.size())
        return d_.columns[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return index.column() == 0 && index.row() < int(ticks_.size()) ? flags | Qt::ItemIsUserCheckable : flags;
}

bool RecordsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only tick changes on column 0 of a record row are accepted; SetTicked signals only when a
    // tick actually changes.
    if (role != Qt::CheckStateRole || index.column() != 0 || index.row() >= int(ticks_.size())) return false;
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

RecordsFilter::RecordsFilter(RecordsModel& records, std::function<bool(const QStringList&, const QString&)> matches,
                             QObject* parent)
    : QSortFilterProxyModel(parent), records_(records), matches_(std::move(matches)) {
    // records_ is a reference, so the model must outlive this filter.
    setSourceModel(&records);
}

void RecordsFilter::SetFindText(const QString& text) {
    // Unchanged text skips refiltering, which would rerun matches_ on every row.
    if (text == find_) return;
    find_ = text;
    invalidateFilter();
}

void RecordsFilter::SetColumnSearch(int column, const QString& text) {
    if (column == searchColumn_ && text == search_) return;
    searchColumn_ = column;
    search_ = text;
    invalidateFilter();
}

int RecordsFilter::Number(int row) const {
    return row >= 0 && row < rowCount() ? records_.Number(mapToSource(index(row, 0)).row()) : 0;
}

int RecordsFilter::RecordRows() const {
    int rows = rowCount();
    while (rows > 0 && mapToSource(index(rows - 1, 0)).row() >= records_.Records()) --rows;
    return rows;
}

Qt::SortOrder RecordsFilter::SortByHeading(int column) {
    // Only the same column sorted ascending turns descending; a new column, or a descending one,
    // sorts ascending.
    const Qt::SortOrder order =
        column == sortColumn() && sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
    return order;
}

bool RecordsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const bool searching = !search_.isEmpty() && searchColumn_ >= 0;
    // Empty rows show only with no find text (spaces alone count as none) and no column search, so
    // any search hides them.
    if (sourceRow >= records_.Records()) return find_.trimmed().isEmpty() && !searching;  // an empty row
    const QStringList& cells = records_.Cells(sourceRow);
    // Both sides are upper-cased, so case never matters.
    if (searching && !cells.value(searchColumn_).toUpper().contains(search_.toUpper())) return false;
    // With no matches_ function, every row passes the text finder.
    return !matches_ || matches_(cells, find_);
}

bool RecordsFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Empty rows stay last whichever way the rows are sorted: a descending sort
    // asks lessThan(right, left).
    const bool descending = sortOrder() == Qt::DescendingOrder;
    const bool leftEmpty = left.row() >= records_.Records(), rightEmpty = right.row() >= records_.Records();
    // Ascending: (empty, record) gives false and (record, empty) gives true, so empty rows go
    // after. Descending flips both answers, and the reversed call puts them last again.
    if (leftEmpty || rightEmpty) return leftEmpty == rightEmpty ? false : leftEmpty ? descending : !descending;
    // The proxy compares within one column, so the left index's column serves for both.
    return records_.Less(left.row(), right.row(), left.column());
}
