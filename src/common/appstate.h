#pragma once
// Application-wide state that the main window owns and every window reads.
// Windows change it through the named operations below, which tell whoever
// follows the state (the main window's status panel) at once.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

enum WorkModeValue : int {
    ModeNone = 0,          // no database, no register
    ModeOffline = 1,       // database image loaded
    ModeRegisterOnly = 2,  // COM port open, no database
    ModeOnline = 3,        // both
};

struct AppState {
    int workMode = ModeNone;
    bool databaseModified = false;
    QString databaseName;
    QString recordCurrencySymbol = QStringLiteral("PLN");
    QString startDirectory;
    // Where the sales history's settings and its SQLite file are: the start
    // folder unless set.
    QString historyDirectory;
    QString HistoryDirectory() const { return historyDirectory.isEmpty() ? startDirectory : historyDirectory; }
    // Moves on whenever the image is saved, opened or made anew: what was kept
    // to take back a deletion belongs to one generation only.
    int imageGeneration = 0;
    // Names of the register's goods units 1-3, as last read from or sent to it.
    QStringList goodsUnits;
    // Record writes without the fixed waits (every window that writes records
    // shares the choice).
    bool fastSending = false;
    // Fast sending is offered once per run, before the first long send without it.
    bool fastSendingOffered = false;
    // The register of kasy.ini the program works with, and the COM number it
    // took: the name is shown while that port is the one in use.
    QString registerName;
    int registerPort = -1;

    bool DatabaseLoaded() const { return workMode == ModeOffline || workMode == ModeOnline; }
    bool PortOpen() const { return workMode == ModeRegisterOnly || workMode == ModeOnline; }
    // The mode moves with the database or the port while the other half stays.
    void DatabaseCreated() { SetMode(PortOpen() ? ModeOnline : ModeOffline); }
    void DatabaseLost() { SetMode(PortOpen() ? ModeRegisterOnly : ModeNone); }
    void PortOpened() { SetMode(DatabaseLoaded() ? ModeOnline : ModeRegisterOnly); }
    void PortClosed() { SetMode(DatabaseLoaded() ? ModeOffline : ModeNone); }
    void SetMode(int mode) { workMode = mode, Tell(); }

    void ChooseRegister(const QString& name, int port) { registerName = name, registerPort = port, Tell(); }
    void SetGoodsUnits(const QStringList& units) { goodsUnits = units, Tell(); }
    void SetRecordCurrency(const QString& symbol) { recordCurrencySymbol = symbol, Tell(); }
    void SetFastSending(bool on) { fastSending = on, Tell(); }
    void FastSendingWasOffered() { fastSendingOffered = true; }

    // `follower` is called after every named change for as long as `who` lives.
    void Follow(QObject* who, std::function<void()> follower) {
        followers_.removeIf([](const Follower& f) { return f.who.isNull(); });
        followers_.append({who, std::move(follower)});
    }

private:
    struct Follower {
        QPointer<QObject> who;
        std::function<void()> tell;
    };
    QList<Follower> followers_;
    void Tell() const {
        for (const Follower& f : followers_)
            if (f.who) f.tell();
    }
};
