#include "shell/Uruchamianie.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/Artwork.h"

TUruchamianie::TUruchamianie()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TUruchamianie"));
    setWindowTitle(QStringLiteral("Trwa uruchamianie programu..."));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    auto* logo = new QLabel(this);
    logo->setPixmap(LogoPixmap(80));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    Label1 = new QLabel(QStringLiteral("Trwa uruchamianie programu..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(SplashFont());
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    adjustSize();
    if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

// A border of the logo's navy; drawn here, not by a style sheet, whose first use
// would cost the start-up a few milliseconds of parsing and polishing.
void TUruchamianie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x1F, 0x3A, 0x68));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
