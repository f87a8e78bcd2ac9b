/*
 * Builds two kinds of check list in one fixed-pitch font: a plain QListWidget whose checkable
 * items carry a record number in Qt::UserRole, and TickList, a table over a RecordsModel seen
 * through a RecordsFilter. Rows given to SetRows reach the model through its load callback during
 * Reload. Every public row number is a row of the model, not of the filter. Clicks, ticks and the
 * current row are mapped with mapToSource and mapFromSource, so sorting and finding never change
 * which record a row number means.
 */
#include "common/Checklist.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>

#include "common/Recordsview.h"

namespace {
// The TypeWriter hint lets Qt fall back to another fixed-pitch font when Courier New is missing,
// so columns of characters still line up.
QFont ListFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}
}  // namespace

QListWidget* CheckList(QWidget* parent, const char* name, const QString& caption) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(ListFont());
    list->setAccessibleName(caption);
    list->setUniformItemSizes(true);
    return list;
}

void AddChecked(QListWidget* list, const QString& text, int number) {
    auto* item = new QListWidgetItem(text, list);
    // RowRecord reads the number back from this role.
    item->setData(Qt::UserRole, number);
    // Tall enough for the accents of Polish capitals (Ś, Ż, Ł) above the box.
    const QFontMetrics fm(list->font());
    // The width adds two line heights and 8 px to the text for the tick box. With a line spacing
    // of 15 and a leading of 1 the row is 24 px high.
    item->setSizeHint(QSize(fm.horizontalAdvance(text) + fm.height() * 2 + 8, fm.lineSpacing() + fm.leading() + 8));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// A row out of range gives 0, the same as a row added without a number.
int RowRecord(const QListWidget* list, int row) {
    const QListWidgetItem* item = list->item(row);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

TickList::TickList(QWidget* parent, const char* name, const QString& caption, const Columns& columns)
    : QTableView(parent) {
    setObjectName(QLatin1String(name));
    // The load callback returns rows_, so SetRows must fill it before calling Reload. Numeric
    // columns are both sorted by value and right-aligned.
    records_ = new RecordsModel({.columns = columns.headings,
                                 .load = [this] { return rows_; },
                                 .numericColumns = columns.numeric,
                                 .rightAligned = columns.numeric,
                                 .ticks = true},
                                this);
    // Found by the number's start or by any cell, the hidden ones too.
    shown_ = new RecordsFilter(
        *records_,
        [](const QStringList& cells, const QString& typed) {
            // Empty or blank text keeps every row. The number's prefix is matched
            // case-sensitively, any other cell case-insensitively: " 12 " keeps number 123 and a
            // row whose name holds "12".
            const QString text = typed.trimmed();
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
    verticalHeader()->setDefaultSectionSize(fm.lineSpacing() + fm.leading() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // Hidden columns stay in the model, so the finder still searches them.
    for (int c : columns.hidden) setColumnHidden(c, true);
    // Each column as wide as the characters it holds, the number's with the
    // tick box; the list is wide enough for them all, as the fixed-pitch rows were.
    int width = 0;
    for (int c = 0; c < columns.headings.size(); ++c) {
        // A missing chars entry counts as 0. A heading "Nazwa" with chars 20 gives 21 widths of
        // '0'.
        const int chars = qMax(int(columns.headings[c].size()), int(columns.chars.value(c))) + 1;
        const int box = c == 0 ? fm.height() + 12 : 0;
        setColumnWidth(c, fm.horizontalAdvance(QLatin1Char('0')) * chars + box);
        if (!isColumnHidden(c)) width += columnWidth(c);
    }
    // Room for the vertical scroll bar and the frame on both sides.
    setMinimumWidth(width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    SortOnHeadingClick(this, shown_);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& at) { emit RowClicked(shown_->mapToSource(at).row()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        // A double click flips the tick of the model row under the cursor.
        const int row = shown_->mapToSource(at).row();
        SetTicked(row, !Ticked(row));
    });
}

void TickList::SetRows(QList<RecordRow> rows) {
    rows_ = std::move(rows);
    records_->Reload();
    rows_.clear();  // the model holds them now
}

void TickList::SetFindText(const QString& text) { shown_->SetFindText(text); }

bool TickList::Shown(int row) const { return ShownIndex(row).isValid(); }

QList<int> TickList::ShownRows() const {
    QList<int> out;
    // Filter rows are mapped back to model rows and sorted, so the result follows record order
    // whatever column the user sorted by.
    for (int r = 0; r < shown_->rowCount(); ++r) out << shown_->mapToSource(shown_->index(r, 0)).row();
    std::sort(out.begin(), out.end());
    return out;
}

int TickList::CurrentRow() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? shown_->mapToSource(at).row() : -1;
}

void TickList::SetCurrentRow(int row) {
    const QModelIndex at = ShownIndex(row);
    // Does nothing when the finder hides the row.
    if (at.isValid()) setCurrentIndex(at);
}

QModelIndex TickList::ShownIndex(int row, int column) const {
    // Gives an invalid index when the row is out of range or filtered out; Shown relies on this.
    return shown_->mapFromSource(records_->index(row, column));
}
