/*
 * Builds read-only table views over a RecordsModel seen through a RecordsFilter, sorts on heading
 * clicks, and reloads while keeping the cursor's place. RecordsList puts the model, the filter and
 * the view together: a finder predicate decides which rows the filter keeps, and column widths are
 * worked out from character counts in a fixed-pitch font. The filter both sorts and filters, so
 * positions in the view differ from positions in the model. RecordsList maps between the two, so
 * callers and its RowClicked signal always deal in model rows.
 */
#include "common/Recordsview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include "common/recordsmodel.h"

namespace {
QFont ListFont() {
    // The TypeWriter hint asks for another fixed-pitch font when Courier New is missing.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}
}  // namespace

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
        // The filter decides the order and returns it, and the header's indicator shows that
        // order.
        const Qt::SortOrder order = filter->SortByHeading(column);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
    });
}

void ReloadKeepingPlace(QAbstractItemView* view, RecordsModel& records) {
    const QModelIndex current = view->currentIndex();
    // Records whether the row was selected or only current, so the reload does not select a row
    // that was not selected before.
    const bool selected = current.isValid() && view->selectionModel()->isSelected(current);
    const int row = current.row(), column = current.column();
    records.Reload();
    // This is the same row and column number, not the same record; when the reload leaves fewer
    // rows, the index is invalid and the cursor is left as it is.
    const QModelIndex again = view->model()->index(row, column);
    if (!again.isValid()) return;
    view->selectionModel()->setCurrentIndex(
        again, selected ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
}

RecordsList::RecordsList(QWidget* parent, const char* name, const QString& caption, const Columns& columns)
    : QTableView(parent) {
    setObjectName(QLatin1String(name));
    records_ = new RecordsModel({.columns = columns.headings,
                                 .numericColumns = columns.numeric,
                                 .rightAligned = columns.numeric,
                                 .ticks = columns.ticks},
                                this);
    // Found by the number's start or by any cell, the hidden ones too.
    shown_ = new RecordsFilter(
        *records_,
        [](const QStringList& cells, const QString& typed) {
            const QString text = typed.trimmed();
            // An empty find text keeps every row. Otherwise the record number must start with the
            // text, case-sensitively, or any cell must contain it, ignoring case: "12" keeps
            // number 123 and any row with "12" in a cell.
            if (text.isEmpty() || cells.value(0).startsWith(text)) return true;
            for (const QString& cell : cells)
                if (cell.contains(text, Qt::CaseInsensitive)) return true;
            return false;
        },
        this);
    setModel(shown_);
    setFont(ListFont());
    setAccessibleName(caption);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Tall enough for the accents of Polish capitals (Ś, Ż, Ł) above the box.
    const QFontMetrics fm(font());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the line spacing plus the leading plus 8 pixels, fixed for every row.
    verticalHeader()->setDefaultSectionSize(fm.lineSpacing() + fm.leading() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    for (int c : columns.hidden) setColumnHidden(c, true);
    // Each column as wide as the characters it holds, the number's with the
    // tick box; the list is wide enough for them all, as the fixed-pitch rows were.
    int width = 0;
    for (int c = 0; c < columns.headings.size(); ++c) {
        // For example, the heading "Nazwa" (5 characters) with chars 20 gives 21 widths of the
        // character '0'. Column 0 also gets the font height plus 12 pixels for its tick box, even
        // when the list has no ticks.
        const int chars = qMax(int(columns.headings[c].size()), int(columns.chars.value(c))) + 1;
        const int box = c == 0 ? fm.height() + 12 : 0;
        setColumnWidth(c, fm.horizontalAdvance(QLatin1Char('0')) * chars + box);
        // Hidden columns get a width but do not count toward the list's minimum width.
        if (!isColumnHidden(c)) width += columnWidth(c);
    }
    // The minimum width also leaves room for the vertical scroll bar and both frame edges.
    setMinimumWidth(width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    SortOnHeadingClick(this, shown_);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& at) { emit RowClicked(shown_->mapToSource(at).row()); });
    // A double click turns the row's tick over.
    if (columns.ticks)
        connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
            const int row = shown_->mapToSource(at).row();
            SetTicked(row, !Ticked(row));
        });
}

void RecordsList::SetRows(QList<RecordRow> rows) { records_->Show(std::move(rows)); }

void RecordsList::keyPressEvent(QKeyEvent* event) {
    // Moving to a row with the keyboard is choosing it as a click is.
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    // Fires only when the row changes; moving between columns of the same row emits nothing.
    if (now.isValid() && now.row() != before.row()) emit RowClicked(shown_->mapToSource(now).row());
}

void RecordsList::SetFindText(const QString& text) { shown_->SetFindText(text); }

bool RecordsList::Shown(int row) const { return ShownIndex(row).isValid(); }

QList<int> RecordsList::ShownRows() const {
    QList<int> out;
    for (int r = 0; r < shown_->rowCount(); ++r) out << shown_->mapToSource(shown_->index(r, 0)).row();
    // Sorted because the filter's own order follows the heading sort.
    std::sort(out.begin(), out.end());
    return out;
}

int RecordsList::CurrentRow() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? shown_->mapToSource(at).row() : -1;
}

void RecordsList::SetCurrentRow(int row) {
    const QModelIndex at = ShownIndex(row);
    // A row that the finder hides cannot become current, and the call then does nothing.
    if (at.isValid()) setCurrentIndex(at);
}

QModelIndex RecordsList::ShownIndex(int row, int column) const {
    // The index is invalid when the finder hides the row.
    return shown_->mapFromSource(records_->index(row, column));
}
