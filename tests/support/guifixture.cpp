/*
 * Helpers the window tests share: reading what a list cell shows, clicking or listing a tick
 * list's rows, attaching the simulated register to the services' link, and saving pictures of
 * windows.
 */
#include "support/guifixture.h"

#include <QAbstractItemView>
#include <QtTest>

#include "common/Recordsview.h"

QString Cell(QAbstractItemView* list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

void ClickRow(RecordsList* list, int row) {
    // Column 1 of the shown row is clicked; a row that is not visible gives an invalid rectangle,
    // and the click is refused with an exception.
    const QRect at = list->visualRect(list->ShownIndex(row, 1));
    if (!at.isValid()) throw std::runtime_error("the row to click is not shown");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
}

QStringList Rows(const RecordsList* list) {
    QStringList out;
    for (int r = 0; r < list->Count(); ++r) out << list->Line(r);
    return out;
}

SimHarness& GuiFixture::Connect(int port) {
    sim_ = std::make_unique<SimHarness>(port);
    Choose(t.link, [&](PortSettings& s) { s.port = port; });
    // The app is told the port opened only after OpenRegisterPort returned 0.
    if (t.link.OpenRegisterPort(true) != 0) throw std::runtime_error("the simulated register's port does not open");
    t.app.PortOpened();
    return *sim_;
}

void GuiFixture::KeepShot(QWidget* window, const QString& name) {
    const QString shots = qEnvironmentVariable("TUVO_SHOTS_DIR");
    // Without TUVO_SHOTS_DIR nothing happens; with it, pending events are handled first so the
    // picture shows the latest state.
    if (!shots.isEmpty()) QCoreApplication::processEvents();
    if (!shots.isEmpty()) window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
}
