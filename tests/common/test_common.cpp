/*
 * Exercises the shared helpers under Qt Test: money and quantity text, decimal and integer
 * parsing, Windows-1250 conversion and filtering, Polish sorting and plural forms, the records
 * model with its filter and ticks, state followers, progress pacing, time zone setup and file
 * writing. Each data-driven slot has a _data companion whose columns QFETCH reads by name and
 * type, so both sides must agree. Tests that touch process state isolate or restore it: the time
 * zone test puts TZ back, and the file tests work inside a QTemporaryDir. QTEST_APPLESS_MAIN runs
 * the slots without creating an application object.
 */
#include <QtTest>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "common/appstate.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/options.h"
#include "common/numbers.h"
#include "common/progress.h"
#include "common/recordsmodel.h"
#include "support/testsupport.h"
#include "common/text.h"

// Qt runs these private slots in declaration order; a slot ending in _data only feeds rows to the
// slot of the same name without the suffix.
class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void progressIsPaced();
    void timeZoneReadOnce_data();
    void timeZoneReadOnce();
    void hostileTargets_data();
    void hostileTargets();
    void fileModes();
    void hundredths_data();
    void hundredths();
    void quantity_data();
    void quantity();
    void decimalInput_data();
    void decimalInput();
    void integers_data();
    void integers();
    void polishLettersRoundTrip();
    void storableCharacters_data();
    void storableCharacters();
    void polishOrder();
    void polishCounts();
    void recordsList_data();
    void recordsList();
    void recordTicks();
    void stateFollowed();
};

// Values are whole hundredths, and the text always has a comma and two decimals, so 1250 splits as
// 12 and 50. The sign stays in front even when the whole part is zero, so -5 gives -0,05.
void TestCommon::hundredths_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0,00";
    QTest::newRow("5") << qint64(5) << "0,05";
    QTest::newRow("47") << qint64(47) << "0,47";
    QTest::newRow("100") << qint64(100) << "1,00";
    QTest::newRow("1250") << qint64(1250) << "12,50";
    // 99999999 must keep all its digits, 999999 whole and 99 hundredths, with no grouping spaces.
    QTest::newRow("max price") << qint64(99999999) << "999999,99";
    QTest::newRow("negative") << qint64(-5) << "-0,05";
}

void TestCommon::hundredths() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(FormatHundredths(value), text);
}

// Quantities carry four implied decimals: 12345 splits as 1 and 2345 to give 1,2345, and 1500000
// gives 150,0000.
void TestCommon::quantity_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << qint64(5) << "0,0005";
    QTest::newRow("10000") << qint64(10000) << "1,0000";
    QTest::newRow("12345") << qint64(12345) << "1,2345";
    QTest::newRow("1500000") << qint64(1500000) << "150,0000";
}

void TestCommon::quantity() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(FormatQuantity(value), text);
}

// ParseDecimal takes a dot or a comma as the separator and ignores blanks around the number;
// GroszFromDecimal then turns the parsed value into hundredths. Rows such as 0,29 and 1,15 expect
// the exact hundredths, even where a binary fraction would fall just short of them. 0,005 must
// come to 0, not 1.
void TestCommon::decimalInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("grosz");
    QTest::newRow("dot") << "12.5" << true << qint64(1250);
    QTest::newRow("comma") << "12,5" << true << qint64(1250);
    QTest::newRow("two decimals") << "12,50" << true << qint64(1250);
    QTest::newRow("half grosz") << "0,005" << true << qint64(0);
    QTest::newRow("float noise") << "0,29" << true << qint64(29);
    QTest::newRow("1,15") << "1,15" << true << qint64(115);
    QTest::newRow("integer") << "7" << true << qint64(700);
    QTest::newRow("million") << "1000000" << true << qint64(100000000);
    QTest::newRow("blanks around") << " 3,10 " << true << qint64(310);
    QTest::newRow("negative") << "-1" << true << qint64(-100);
    QTest::newRow("letter") << "12a" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("comma only") << "," << false << qint64(0);
}

void TestCommon::decimalInput() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, grosz);
    const auto v = ParseDecimal(text);
    QCOMPARE(v.has_value(), valid);
    // The grosz column is ignored for refused text; only accepted rows are converted.
    if (valid) QCOMPARE(GroszFromDecimal(*v), grosz);
}

// ParseInteger allows leading blanks and a sign but refuses a trailing blank, a separator, and
// anything beyond qint64. The 23-digit row must be refused rather than wrapped.
void TestCommon::integers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "2000" << true << qint64(2000);
    QTest::newRow("leading blanks") << "  12" << true << qint64(12);
    QTest::newRow("sign") << "-3" << true << qint64(-3);
    QTest::newRow("trailing blank") << "12 " << false << qint64(0);
    QTest::newRow("decimal") << "1,5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("huge") << "99999999999999999999999" << false << qint64(0);
}

void TestCommon::integers() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    const auto v = ParseInteger(text);
    QCOMPARE(v.has_value(), valid);
    if (valid) QCOMPARE(*v, value);
}

// The 18 Polish letters and the two Polish quotation marks must each become one Windows-1250 byte,
// in the order given, and come back unchanged.
void TestCommon::polishLettersRoundTrip() {
    const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ„”");
    const QByteArray bytes = ToCp1250(letters);
    QCOMPARE(bytes, QByteArray::fromHex("b9e6eab3f1f39c9fbfa5c6caa3d1d38c8faf8494"));
    QCOMPARE(FromCp1250(bytes), letters);
    // The byte after M must come out as ł, and the field must end at its first zero byte, so the
    // 'x' after it is dropped although the width is 6.
    const char field[6] = {'M', char(0xB3), 'y', 'n', 0, 'x'};
    QCOMPARE(FromCp1250Field(field, 6), QStringLiteral("Młyn"));
    // Plain ASCII (taken without the converter) comes out as the converter gives it.
    QString ascii;
    // Takes all 128 code points below 0x80, control characters included.
    for (char16_t c = 0; c < 0x80; ++c) ascii.append(QChar(c));
    // The reference bytes come from Qt's own encoder, looked up by name.
    QCOMPARE(ToCp1250(ascii), QByteArray(QStringEncoder("windows-1250").encode(ascii)));
    // For ASCII, toLatin1 gives the same bytes the encoder would.
    QCOMPARE(FromCp1250(ascii.toLatin1()), ascii);
}

// refused is the first code point Windows-1250 cannot hold, given as a full code point. The emoji
// row expects 0x1F600 rather than a surrogate, so a surrogate pair must be read as one character.
// kept is the text with every such character removed, both halves of a pair together.
void TestCommon::storableCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("refused");  // 0: every character can be stored
    QTest::addColumn<QString>("kept");
    QTest::newRow("Polish") << QStringLiteral("Żółć ĄĘŚĆŃŹŁ") << 0u << QStringLiteral("Żółć ĄĘŚĆŃŹŁ");
    QTest::newRow("euro and section") << QStringLiteral("5 € §") << 0u << QStringLiteral("5 € §");
    QTest::newRow("cup of coffee") << QStringLiteral("Ka☕wa") << 0x2615u << QStringLiteral("Kawa");
    QTest::newRow("Cyrillic") << QStringLiteral("Жurek") << 0x416u << QStringLiteral("urek");
    QTest::newRow("outside the BMP") << QStringLiteral("a😀b") << 0x1F600u << QStringLiteral("ab");
}

void TestCommon::storableCharacters() {
    QFETCH(QString, text);
    QFETCH(uint, refused);
    QFETCH(QString, kept);
    // The result is cast to uint so it compares with the column whatever character type
    // FirstOutsideCp1250 returns.
    QCOMPARE(uint(FirstOutsideCp1250(text)), refused);
    QCOMPARE(OnlyCp1250(text), kept);
    QCOMPARE(FromCp1250(ToCp1250(kept)), kept);  // what is kept is stored whole
}

// PolishLess must put each accented letter right after its base letter (C before Ć, L before Ł, S
// before Ś, Z before Ż). It must let the letters decide before case, so 'ser' comes before 'Sok'
// because e precedes o.
void TestCommon::polishOrder() {
    QStringList names{"Żaba", "Zebra", "Łódź", "Lody", "Śledź", "Sok", "ser", "Ala", "Ćma", "Cebula"};
    std::sort(names.begin(), names.end(), PolishLess);
    QCOMPARE(names, (QStringList{"Ala", "Cebula", "Ćma", "Lody", "Łódź", "ser", "Sok", "Śledź", "Zebra", "Żaba"}));
}

// CountOf uses the singular only for exactly 1. It takes the second form when the last digit is 2
// to 4, unless the last two digits are 12 to 14, and the third form otherwise. So 21 and 112 take
// grup, while 22 and 122 take grupy.
void TestCommon::polishCounts() {
    QStringList said;
    for (int n : {0, 1, 2, 4, 5, 12, 14, 21, 22, 112, 122})
        said << CountOf(n, "grupa", "grupy", "grup");
    QCOMPARE(said, (QStringList{"0 grup", "1 grupa", "2 grupy", "4 grupy", "5 grup", "12 grup", "14 grup", "21 grup",
                                "22 grupy", "112 grup", "122 grupy"}));
}

// A list of records behind its filter, as every grid shows one: records in
// their own order until a column is chosen, numeric columns by value, text in
// Polish order with digits by value, the empty rows last whichever way, and each
// row's record number as data.
void TestCommon::recordsList_data() {
    // A column of -1 means no sort is requested, so the records keep their load order.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("nameSearch");
    QTest::addColumn<QList<int>>("numbers");  // rows shown, 0 for an empty row
    // The model loads records 9, 10 and 2, and leastRows pads the list to five, so two empty rows
    // follow the records unsorted.
    QTest::newRow("own order") << -1 << false << "" << "" << QList<int>{9, 10, 2, 0, 0};
    QTest::newRow("number") << 0 << false << "" << "" << QList<int>{2, 9, 10, 0, 0};
    QTest::newRow("number down") << 0 << true << "" << "" << QList<int>{10, 9, 2, 0, 0};
    // By name, Łódka sorts before both Towar rows, and Towar 9 comes before towar 10 because the
    // digits compare by value and case does not split the two.
    QTest::newRow("name") << 1 << false << "" << "" << QList<int>{2, 9, 10, 0, 0};
    QTest::newRow("name down") << 1 << true << "" << "" << QList<int>{10, 9, 2, 0, 0};
    // Prices sort by value despite the spaces and commas in their text: 999,00, then 1 000,00,
    // then 1 234,50.
    QTest::newRow("price") << 2 << false << "" << "" << QList<int>{10, 2, 9, 0, 0};
    // The find text 't' matches both Towar names but not Łódka. Once a find text or column search
    // is set, the empty rows are not listed.
    QTest::newRow("found") << 1 << false << "t" << "" << QList<int>{9, 10};
    // The column search on names finds Łódka from the upper-case 'ŁÓ', so it ignores case for
    // Polish letters too.
    QTest::newRow("name searched") << -1 << false << "" << "ŁÓ" << QList<int>{2};
    QTest::newRow("nothing") << 1 << false << "x" << "" << QList<int>{};
}

void TestCommon::recordsList() {
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QString, find);
    QFETCH(QString, nameSearch);
    QFETCH(QList<int>, numbers);
    // Columns 0 and 2 are compared as numbers; column 1 is text.
    RecordsModel model({.columns = {"Nr", "Nazwa", "Cena"},
                        .load =
                            [] {
                            return QList<RecordRow>{{9, {"9", "Towar 9", "1 234,50"}},
                                                    {10, {"10", "towar 10", "999,00"}},
                                                    {2, {"2", "Łódka", "1 000,00"}}};
                        },
                        .numericColumns = {0, 2},
                        .leastRows = 5});
    // The tester checks the model's signals and indexes against Qt's model rules throughout the
    // test and fails through QtTest.
    QAbstractItemModelTester sound(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Reload();
    // This predicate is the find-text rule: an empty text keeps every row, otherwise the name cell
    // must contain the text, in any case.
    RecordsFilter shown(model, [](const QStringList& cells, const QString& text) {
        return text.isEmpty() || cells.value(1).contains(text, Qt::CaseInsensitive);
    });
    QAbstractItemModelTester soundToo(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Both filters are set before the sort, and the column search applies to column 1 only.
    shown.SetFindText(find);
    shown.SetColumnSearch(1, nameSearch);
    if (column >= 0) shown.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QList<int> got;
    for (int row = 0; row < shown.rowCount(); ++row) {
        // NumberRole on any cell of a row gives its record number, 0 for a padding row, and
        // Number(row) must agree with it.
        got << shown.index(row, 1).data(RecordsModel::NumberRole).toInt();
        QCOMPARE(shown.Number(row), got.last());
    }
    QCOMPARE(got, numbers);
    // RecordRows counts only real records, so the padding zeros are left out of the expected
    // count.
    QCOMPARE(shown.RecordRows(), int(numbers.size() - numbers.count(0)));
}

// Ticks belong to the records: a sort or a finder leaves them with theirs, a
// tick through the list (as a click on the box) is the record's, a reload
// clears them, and ticking many is one change.
void TestCommon::recordTicks() {
    // With ticks on, rows get a check box; only column 0 offers it, as the flags check below
    // shows.
    RecordsModel model({.columns = {"Nr", "Nazwa"},
                        .load = [] { return QList<RecordRow>{{3, {"3", "Cebula"}}, {1, {"1", "Agrest"}}, {2, {"2", "Burak"}}}; },
                        .numericColumns = {0},
                        .ticks = true});
    QAbstractItemModelTester sound(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Reload();
    RecordsFilter shown(model, [](const QStringList& cells, const QString& text) { return cells.value(1).contains(text); });
    QAbstractItemModelTester soundToo(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Model rows 0 and 2 in load order are records 3 and 2; ticking both must give a single
    // dataChanged.
    model.SetTicked(QList<int>{0, 2}, true);
    QCOMPARE(changes.size(), 1);
    // The name column must not be checkable.
    QVERIFY(!model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    shown.sort(1);  // Agrest, Burak, Cebula
    auto ticks = [&] {
        QList<int> out;
        for (int row = 0; row < shown.rowCount(); ++row)
            if (shown.index(row, 0).data(Qt::CheckStateRole) == Qt::Checked) out << shown.Number(row);
        return out;
    };
    // After the name sort the rows read Agrest, Burak, Cebula, so the ticked records come out as
    // 2, 3.
    QCOMPARE(ticks(), (QList<int>{2, 3}));
    // setData on the filter is mapped to the model row behind it, so the tick lands on Agrest in
    // the model.
    QVERIFY(shown.setData(shown.index(0, 0), Qt::Checked, Qt::CheckStateRole));  // Agrest
    QVERIFY(model.Ticked(1));
    shown.SetFindText(QStringLiteral("ur"));  // Burak alone
    // Rows filtered away keep their ticks: record 3 comes back ticked when the find text is
    // cleared.
    QCOMPARE(ticks(), QList<int>{2});
    shown.SetFindText({});
    QCOMPARE(ticks(), (QList<int>{1, 2, 3}));
    // Record 1 is unticked before the spy is cleared, so TickWhere then ticks model row 1 (Agrest)
    // and clears rows 0 and 2.
    model.SetTicked(QList<int>{1}, false);
    changes.clear();
    model.TickWhere([](int row) { return row == 1; });  // one ticked, two unticked
    QCOMPARE(changes.size(), 1);
    QCOMPARE(ticks(), QList<int>{1});
    model.Reload();
    // Reload drops every tick, including those set through the filter.
    QCOMPARE(ticks(), QList<int>{});
}

// A 2000-record run shows its progress a few dozen times, not per record, and
// the last step (the final count) always shows; with time passing on the
// program's clock it moves every 50 ms.
// Named changes of the state tell its followers, for as long as they live.
void TestCommon::stateFollowed() {
    // Follow ties the callback to the window object's lifetime, and each named change calls it
    // after the state has been updated.
    AppState app;
    QStringList told;
    auto* window = new QObject;
    app.Follow(window, [&] { told << app.registerName + QString::number(app.workMode); });
    app.ChooseRegister(QStringLiteral("Hala"), 3);
    app.PortOpened();
    app.DatabaseCreated();
    app.SetFastSending(true);
    // ChooseRegister leaves workMode at 0, PortOpened makes it 2, and DatabaseCreated makes it 3.
    // SetFastSending calls the follower again without changing the mode.
    QCOMPARE(told, (QStringList{"Hala0", "Hala2", "Hala3", "Hala3"}));
    // Once the follower is deleted it is no longer called; PortClosed still sets the mode to
    // offline, but the list stays at four.
    delete window;
    app.PortClosed();
    QCOMPARE(told.size(), 4);
    QCOMPARE(app.workMode, int(ModeOffline));
}

// The clock is never slept in this first loop, so only the pacer's own rule limits the reports. At
// most 40 of 2000 may show, the first must show, and Due(true) on the last step makes it show.
void TestCommon::progressIsPaced() {
    VirtualClock clock;
    ProgressPacer fast(clock);
    QList<int> shown;
    for (int i = 1; i <= 2000; ++i)
        if (fast.Due(i == 2000)) shown << i;
    // The actual count is placed in the failure message.
    QVERIFY2(shown.size() <= 40, qPrintable(QString::number(shown.size())));
    QCOMPARE(shown.first(), 1);
    QCOMPARE(shown.last(), 2000);
    // A fresh pacer on the same clock: 100 steps 10 ms apart span 1000 ms, and one report per 50
    // ms gives about 20, with one either way depending on where the first falls.
    ProgressPacer paced(clock);
    int count = 0;
    for (int i = 1; i <= 100; ++i) {
        clock.Sleep(10);  // a frame every 10 ms
        if (paced.Due()) ++count;
    }
    QVERIFY2(count >= 19 && count <= 21, qPrintable(QString::number(count)));
}

// The zone a user set stays (an empty TZ is UTC to the C library); without one
// the system's default file is named. Either way local time comes out as before.
void TestCommon::timeZoneReadOnce_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("after");
    // Without TZ, ReadTimeZoneOnce must set TZ to the system's local time file, in the
    // leading-colon form.
    QTest::newRow("none set") << false << QByteArray() << QByteArrayLiteral(":/etc/localtime");
    QTest::newRow("the user's zone") << true << QByteArrayLiteral("Europe/Warsaw") << QByteArrayLiteral("Europe/Warsaw");
    // TZ set but empty must stay set and empty rather than be replaced.
    QTest::newRow("empty: UTC") << true << QByteArray() << QByteArray();
}

void TestCommon::timeZoneReadOnce() {
    QFETCH(bool, set);
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, after);
    // had and before record the caller's TZ so the variable can be restored exactly, including
    // when it was unset.
    const bool had = qEnvironmentVariableIsSet("TZ");
    const QByteArray before = qgetenv("TZ");
    set ? qputenv("TZ", zone) : qunsetenv("TZ");
    ::tzset();
    // One fixed instant is converted before and after the call, so any change in zone would show
    // in the offset or the hour.
    const time_t now = ::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    ReadTimeZoneOnce();
    const bool named = qEnvironmentVariableIsSet("TZ");
    const QByteArray tz = qgetenv("TZ");
    tm again{};
    ::localtime_r(&now, &again);
    // TZ is restored before any check, because a failed QVERIFY returns from the slot and would
    // leave the process zone changed.
    had ? qputenv("TZ", before) : qunsetenv("TZ");
    ::tzset();
    QVERIFY(named);
    QCOMPARE(tz, after);
    QCOMPARE(again.tm_gmtoff, local.tm_gmtoff);
    QCOMPARE(again.tm_hour, local.tm_hour);
}

namespace {
// Gives the octal permission bits of the name itself, using lstat so a link is not followed, or an
// empty string when nothing is there. For example, owner read and write only gives "600".
QString Mode(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : QString();
}
}  // namespace

// Whatever sits at the name a file is written to, nothing outside that name
// changes: a device, a FIFO or a folder is refused, a link is replaced as a
// name (only when replacing was asked for) and never written through.
void TestCommon::hostileTargets_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("linkReplaced");
    // Outcomes are stored as ints and compared after casting the returned enum.
    const int written = int(FileWrite::Written), exists = int(FileWrite::Exists), notAFile = int(FileWrite::NotAFile);
    // The device, FIFO and folder rows all ask to replace, yet are refused as not being files.
    QTest::newRow("device") << "device" << true << notAFile << false;
    QTest::newRow("fifo") << "fifo" << true << notAFile << false;
    QTest::newRow("folder") << "folder" << true << notAFile << false;
    // Without replace, anything already at the name, even a link whose target is missing, counts
    // as Exists.
    QTest::newRow("link to a file, not replacing") << "link" << false << exists << false;
    QTest::newRow("link to a file, replacing") << "link" << true << written << true;
    QTest::newRow("dangling link, not replacing") << "dangling" << false << exists << false;
    QTest::newRow("dangling link, replacing") << "dangling" << true << written << true;
    QTest::newRow("a file there, not replacing") << "file" << false << exists << false;
}

void TestCommon::hostileTargets() {
    QFETCH(QString, target);
    QFETCH(bool, replace);
    QFETCH(int, outcome);
    QFETCH(bool, linkReplaced);
    QTemporaryDir dir;
    // cudzy.txt is the file a link points at; its bytes must never change.
    const QString victim = dir.filePath(QStringLiteral("cudzy.txt"));
    QVERIFY(WriteFileBytes(victim, "not yours"));
    QString path = dir.filePath(QStringLiteral("eksport.csv"));
    // The device case writes to /dev/null rather than inside the temporary folder.
    if (target == QLatin1String("device")) path = QStringLiteral("/dev/null");
    if (target == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (target == QLatin1String("folder")) QVERIFY(QDir().mkdir(path));
    if (target == QLatin1String("link")) QVERIFY(QFile::link(victim, path));
    // The dangling link points at nowy.txt, which must not come into being by a write through the
    // link.
    if (target == QLatin1String("dangling")) QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowy.txt")), path));
    if (target == QLatin1String("file")) QVERIFY(WriteFileBytes(path, "earlier"));
    QString why;
    // why receives the reason text; only the outcome is checked here.
    QCOMPARE(int(WriteFileSafely(path, "new;bytes\n", replace, &why)), outcome);
    QCOMPARE(ReadFileBytes(victim), QByteArray("not yours"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowy.txt"))));
    // When a link was replaced, the name must now hold a regular file with the new bytes.
    if (linkReplaced) {
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(ReadFileBytes(path), QByteArray("new;bytes\n"));
    }
    if (target == QLatin1String("file")) QCOMPARE(ReadFileBytes(path), QByteArray("earlier"));
    // /dev/null must still be there and still not be a regular file.
    if (target == QLatin1String("device")) QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    // Nothing is left beside the target either.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Any entry other than cudzy.txt and the target name, such as a leftover temporary file, fails
    // the test. In the device case eksport.csv never exists, and removeAll ignores it.
    left.removeAll(QStringLiteral("cudzy.txt"));
    left.removeAll(QStringLiteral("eksport.csv"));
    QCOMPARE(left, QStringList());
}

// A new file is its owner's only; a file replaced keeps the mode it had.
void TestCommon::fileModes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kopia.zkf"));
    // A newly created file must come out readable and writable by its owner alone.
    QCOMPARE(WriteFileSafely(path, "first", false), FileWrite::Written);
    QCOMPARE(Mode(path), QStringLiteral("600"));
    // The mode is widened to 644 so the rewrite can show that the old mode is kept rather than
    // reset to 600.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // WriteWholeFile replaces the existing file, and both the new bytes and the 644 mode must be
    // there afterwards.
    QVERIFY(WriteWholeFile(path, "second"));
    QCOMPARE(Mode(path), QStringLiteral("644"));
    QCOMPARE(ReadFileBytes(path), QByteArray("second"));
    // The options file may hold a history server's password.
    AppState app;
    // A value other than the default shows that the file was really read back.
    app.fastSending = true;
    QVERIFY(SaveOptions(app, dir.path()));
    QCOMPARE(Mode(dir.filePath(QStringLiteral("opcje.ini"))), QStringLiteral("600"));
    AppState back;
    LoadOptions(back, dir.path());
    QVERIFY(back.fastSending);
}

QTEST_APPLESS_MAIN(TestCommon)
#include "test_common.moc"
