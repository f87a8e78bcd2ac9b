#pragma once
// A register table's records as a list: one row per record read from the image
// by a loader, then the empty rows a window shows (the goods grid's empty last
// row, a table editor's free places).
// A row's record number is data of its own (NumberRole), never read from a cell.
#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct RecordRow {
    int number = 0;
    QStringList cells;
    QStringList tips{};  // a cell's tooltip where it has one
    QString line{};      // the whole row as one fixed-pitch line, where a list has one
};

class RecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumberRole = Qt::UserRole;  // int; 0 for an empty row

    struct Description {
        QStringList columns{};
        std::function<QList<RecordRow>()> load{};
        QList<int> numericColumns{};  // sorted by value ("-12,50" read as a number)
        QList<int> rightAligned{};
        int emptyRowsAfter = 0;     // empty rows after the records
        int leastRows = 0;          // and more to fill the list up to this
        bool ticks = false;         // a tick box before each record
    };
    explicit RecordsModel(Description description, QObject* parent = nullptr);

    // Reads the records again (after any change to the image).
    void Reload() { Show(d_.load()); }
    // Shows these records instead (a list whose rows its window makes).
    void Show(QList<RecordRow> rows);
    int Number(int row) const;
    // A row's cells as shown; none for an empty row.
    const QStringList& Cells(int row) const;
    QString Line(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].line : QString(); }
    // The ticks are the records' own: a reload clears them, a sort or a finder
    // leaves them where they are.
    bool Ticked(int row) const { return row >= 0 && row < int(ticks_.size()) && ticks_[row]; }
    void SetTicked(int row, bool on) { SetTicked(QList<int>{row}, on); }
    void SetTicked(const QList<int>& rows, bool on);
    // Ticks the rows `tick` asks for and unticks the others.
    void TickWhere(const std::function<bool(int row)>& tick);
    int Records() const { return int(rows_.size()); }
    const QStringList& Columns() const { return d_.columns; }
    // Orders records by a column: numeric columns by value, the others as text
    // in Polish order ignoring case; the keys are made once per column and load.
    bool Less(int row, int other, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    Description d_;
    QList<RecordRow> rows_;
    std::vector<char> ticks_;
    mutable std::vector<std::optional<std::vector<double>>> valueKeys_;
    mutable std::vector<std::optional<std::vector<QCollatorSortKey>>> textKeys_;
};

// What a list shows of its records and in which order: the rows a finder keeps
// (a text typed, and a narrower search of one column), sorted by any column with
// the empty rows kept last; until a column is chosen, the records' own order.
class RecordsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // `matches` tells whether a row's cells match the typed text; an empty text
    // keeps every row.
    RecordsFilter(RecordsModel& records, std::function<bool(const QStringList&, const QString&)> matches,
                  QObject* parent = nullptr);
    void SetFindText(const QString& text);
    // Keeps only the records whose `column` holds the text (any case); an empty
    // text lifts it.
    void SetColumnSearch(int column, const QString& text);
    // The record number of a row as shown; 0 for an empty row or no row.
    int Number(int row) const;
    // Rows shown that hold records (the empty rows, which come last, not counted).
    int RecordRows() const;
    // A heading click: sorts by the column, a second click the other way.
    Qt::SortOrder SortByHeading(int column);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RecordsModel& records_;
    std::function<bool(const QStringList&, const QString&)> matches_;
    QString find_;
    int searchColumn_ = -1;
    QString search_;
};
