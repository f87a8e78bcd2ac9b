#pragma once
// "Szybkie wysyłanie (bez stałych przerw)": the check box of every window that
// writes many records, one choice shared by all of them (AppState::fastSending).
#include <QCheckBox>

struct Services;

class FastSendingBox : public QCheckBox {
    Q_OBJECT
public:
    FastSendingBox(Services& services, QWidget* parent);
    // Before `records` records go out with fixed waits of `msPerRecord` each:
    // when that takes long, fast sending is offered once a session ("Wysyłanie
    // 2000 towarów potrwa ok. 35 min. Włączyć szybkie wysyłanie?").
    void Offer(int records, int msPerRecord, const QString& noun);

protected:
    // Shown with its window: as the choice stands, another window may have changed it.
    void showEvent(QShowEvent* event) override;

private:
    Services& s_;
};
