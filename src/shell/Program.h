#pragma once
// The program's start: one instance, the splash, the main window with every other
// window known by name and made when first needed, then the message loop.
#include <memory>

#include "common/appstate.h"
#include "common/services.h"
#include "image/workimage.h"
#include "link/registerlink.h"
#include "shell/Forms.h"
#include "shell/instancelock.h"

class TMenuGlowne;
class TUruchamianie;

class Program {
public:
    Program(Prompts& prompts, Clock& clock);
    ~Program();
    // False when another instance runs (the user has been told); no window exists then.
    // Otherwise the splash stays up until Show.
    bool Start(const QString& lockPath = InstanceLock::DefaultPath());
    // Shows the main window and takes the splash down; Qt's translations are
    // installed once it is up.
    void Show();
    int Exec();

    WorkImage image;
    RegisterLink link;
    AppState app;
    Services services;
    FormRegistry forms;
    std::unique_ptr<TMenuGlowne> mainWindow;

private:
    InstanceLock lock_;
    std::unique_ptr<TUruchamianie> splash_;
};
