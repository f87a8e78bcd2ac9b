/*
 * Loads the guide's HTML once, from the compiled-in resource, into a browser. ShowTopic keeps a
 * topic only when the page holds a matching anchor, and FormShow scrolls to it or to the top. A
 * window that is already visible just scrolls again instead of opening another modal run.
 */
#include "shell/Pomoc.h"

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

// The page is built into the static GUI library; it has to be asked for by name
// (outside any namespace, as the resource's own function is).
static void LoadHelpResource() { Q_INIT_RESOURCE(help); }

TPomoc::TPomoc(Services& services, QWidget* parent) : TForm(services, parent) {
    LoadHelpResource();
    setObjectName(QStringLiteral("TPomoc"));
    setWindowTitle(QStringLiteral("Pomoc"));
    auto* outer = new QVBoxLayout(this);
    Browser = Named(new QTextBrowser(this), "Browser");
    Browser->setAccessibleName(QStringLiteral("Podręcznik użytkownika"));
    Browser->setOpenExternalLinks(true);
    QFile page(QStringLiteral(":/help/pomoc.html"));
    // If the resource cannot be opened, page_ stays empty, the browser shows nothing and HasTopic
    // is false for every topic.
    if (page.open(QIODevice::ReadOnly)) page_ = QString::fromUtf8(page.readAll());
    Browser->setHtml(page_);
    outer->addWidget(Browser, 1);
    Button1 = Named(new QPushButton(QStringLiteral("Zamknij"), this), "Button1");
    outer->addLayout(ButtonRow({Button1}));
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    resize(720, 640);
}

bool TPomoc::HasTopic(const QString& topic) const {
    // A plain text search: topic "X" matches only the literal text name="X" somewhere in the page.
    return page_.contains(QStringLiteral("name=\"") + topic + QLatin1Char('"'));
}

void TPomoc::ShowTopic(const QString& topic) {
    // An unknown topic is cleared, so FormShow falls back to the top instead of scrolling to a
    // missing anchor.
    topic_ = HasTopic(topic) ? topic : QString();
    if (isVisible()) {
        FormShow();
        return;
    }
    ShowModal();
}

void TPomoc::FormShow() {
    if (topic_.isEmpty()) Browser->verticalScrollBar()->setValue(0);
    else Browser->scrollToAnchor(topic_);
}
