// Rebuild times of the 2000-row goods grid (with finding and sorting) and of
// both 2000-row lists of the goods synchronization, in shown windows.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "benchstats.h"

#include "common/Qtprompts.h"
#include "common/appstate.h"
#include "common/clock.h"
#include "goods/Edycjatowaru.h"
#include "goods/Programowanietowarow.h"
#include "image/imagestore.h"
#include "image/workimage.h"
#include "link/registerlink.h"
#include "reports/Sciaganiesprzedazy.h"
#include "simstate.h"
#include "common/Recordsview.h"
#include "sync/Synchtow.h"

// Everything below runs in one process with no port opened: an offline work image of 2000 goods
// feeds the goods editor, a mirror of 2000 register records feeds the synchronization window, and
// each rebuild is timed in a shown window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Anything that writes under TEMP during the run lands in the temporary directory, which is
    // removed when `dir` goes out of scope.
    qputenv("TEMP", QFile::encodeName(dir.path()));
    QtPrompts prompts;
    SystemClock clock;
    WorkImage image;
    RegisterLink link(prompts, clock);
    AppState state;
    Services s{image, link, state, prompts, clock};
    CreateDatabaseImage(image, 1, QStringLiteral("PLN"));
    state.workMode = ModeOffline;
    // PC records 1 to 2000: goods n gets price 100 + n and barcode 5900000000000 + n, so goods 7
    // has price 107 and barcode 5900000000007.
    for (int n = 1; n <= 2000; ++n) {
        GoodsFields g;
        g.number = n;
        g.name = QStringLiteral("Towar numer %1").arg(n);
        g.price = uint32_t(100 + n);
        g.barcode = QString::number(5900000000000LL + n);
        WriteGoodsRecord(image, g);
    }
    // The order matters: the editor takes a pointer to the goods window and the synchronization
    // window one to the editor, so each must exist before the next.
    TProgramowanieTowarow goods(s);
    TEdycjaTowaru edit(s, &goods);
    TSynchronizacjaBazyTowarowej sync(s, &edit);
    // The register side gets the same numbers, names and prices as the PC side, so both lists hold
    // 2000 rows.
    for (int n = 1; n <= 2000; ++n)
        sync.mirror.Store(RegisterGoods(n, QStringLiteral("Towar numer %1").arg(n), 'A', 100 + n,
                                        QString::number(5900000000000LL + n), 1, 10000, 100));
    // Shown windows: each figure includes the layout and the paint that follow.
    goods.show();
    sync.show();
    QApplication::processEvents();
    // Wraps a step so its time also covers the events it queued and a synchronous repaint of the
    // window.
    auto shown = [](QWidget* window, const std::function<void()>& f) {
        return [window, f] {
            f();
            QApplication::processEvents();
            window->repaint();
        };
    };
    Report("goods editor grid, 2000 rows", Measure(10, shown(&goods, [&] { goods.RebuildGoodsGrid(); })));
    // Finding as the user types, and sorting by a heading click (names in Polish order).
    int letter = 0;
    Report("goods editor: find as you type, 2000 rows", Measure(10, shown(&goods, [&] {
               goods.Edit6->setText(QStringLiteral("numer 1%1").arg(letter++ % 10));
           })));
    // Cleared so the sort rounds work on all 2000 rows.
    goods.Edit6->clear();
    // Even rounds emit a click on column 3 and odd rounds on column 1; `column` reaches 10 here,
    // so the synchronization's rounds start on column 2.
    int column = 0;
    Report("goods editor: sort by a heading click, 2000 rows", Measure(10, shown(&goods, [&] {
               goods.StringGrid1->horizontalHeader()->sectionClicked(column++ % 2 ? 1 : 3);
           })));
    Report("synchronization PC list, 2000 rows", Measure(10, shown(&sync, [&] { sync.RebuildPcList(); })));
    Report("synchronization register list, 2000 rows",
           Measure(10, shown(&sync, [&] { sync.RebuildRegisterList(); })));
    Report("synchronization: find as you type, 2000 rows", Measure(10, shown(&sync, [&] {
               sync.EditSzukajPC->setText(QStringLiteral("numer 1%1").arg(letter++ % 10));
           })));
    sync.EditSzukajPC->clear();
    Report("synchronization: sort by a heading click, 2000 rows", Measure(10, shown(&sync, [&] {
               sync.CheckListBox1->horizontalHeader()->sectionClicked(column++ % 2 ? 1 : 2);
           })));
    // Opening the window as a user does: both 2000-row lists made and painted.
    Report("goods synchronization opened, 2000 + 2000 rows", Measure(10, [&] {
               // Hiding and showing again runs the window's opening path, which builds both lists.
               sync.hide();
               sync.show();
               QApplication::processEvents();
               sync.repaint();
           }));
    TSciaganieSprzedazy sales(s);
    for (int n = 1; n <= 2000; ++n) {
        const QByteArray g = RegisterGoods(n, QStringLiteral("Towar numer %1").arg(n), 'A', 100 + n,
                                           QString::number(5900000000000LL + n), 1, 10000 * n, 100 * n);
        // Each stored record is the first 45 bytes of a register goods record followed by its 8
        // bytes from offset 49; bytes 45 to 48 are left out.
        sales.table.Store(g.left(45) + g.mid(49, 8));
    }
    sales.show();
    Report("sales list, 2000 rows", Measure(10, shown(&sales, [&] { sales.RebuildList(); })));
    return 0;
}
