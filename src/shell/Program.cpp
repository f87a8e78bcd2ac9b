#include "shell/Program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "common/prompts.h"
#include "image/imagestore.h"
#include "link/Czekajrs.h"
#include "shell/Artwork.h"
#include "shell/Menuglowne.h"
#include "shell/Uruchamianie.h"

Program::Program(Prompts& prompts, Clock& clock)
    : link(prompts, clock), services{image, link, app, prompts, clock} {
    FollowLink(link, app);
}

Program::~Program() {
    mainWindow.reset();
    link.ClosePort();
}

bool Program::Start(const QString& lockPath) {
    if (!lock_.Acquire(lockPath)) {
        services.prompts.Message(QStringLiteral("Błąd! Próbujesz uruchomić program, który już działa. "));
        return false;
    }
    // The splash and the main window both show the logo; drawn once for both.
    const LogoKeeper logo;
    // The working image is written on the second core while the splash is drawn.
    PrepareDatabaseImage(app.recordCurrencySymbol);
    splash_ = std::make_unique<TUruchamianie>();
    splash_->show();
    splash_->repaint();
    QApplication::processEvents();
    QApplication::setApplicationName(QStringLiteral("Zelk Tuvo"));
    QApplication::setWindowIcon(ApplicationIcon());
    mainWindow = std::make_unique<TMenuGlowne>(services, forms);
    CreateForms(services, forms, mainWindow.get());
    mainWindow->FormsCreated();
    // A write held up by the line waits in the wait dialog.
    link.SetLineWait([this] {
        auto* wait = forms.Get<TCzekajNaRS>(QStringLiteral("TCzekajNaRS"));
        return wait && wait->exec() == QDialog::Accepted;
    });
    // While a report prints before the register answers, the window stays alive.
    link.SetPump([] { QCoreApplication::processEvents(); });
    return true;
}

void Program::Show() {
    mainWindow->show();
    // Gone once the main window is asked for: taking the splash's window down
    // waits for the display, and the main window need not wait behind it.
    splash_.reset();
    // Qt's own dialogs and buttons in Polish. The main window shows none of Qt's
    // texts, so the translation is read after it is up; installing it retranslates
    // any standard button already made.
    QTimer::singleShot(0, qApp, [] {
        auto* translator = new QTranslator(qApp);
        if (translator->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        else
            delete translator;
    });
}

int Program::Exec() {
    Show();
    return QApplication::exec();
}
