/*
 * The program's main window. On the left are the database file name, the mode panel, the record
 * currency, the goods button and the logo; on the right is a tab of three task lists. It also
 * holds a hidden notice for the automatic search, a status bar and the menus. The constructor
 * builds the widgets, fixes the window's size, wires the speed buttons to the menu actions and
 * ends in FormCreate, which loads the transmission settings and options, opens the transfer log
 * and follows the link's signals. FormsCreated greys task items and enables buttons by what the
 * form registry holds, so it is meaningful only after the registry is filled. Most actions open a
 * registry window modally and then refresh the status panel. Closing waits for any running
 * transfer, asks to save, and then stores the window place, the transmission settings and the
 * options.
 */
#include "shell/Menuglowne.h"

#include <QApplication>
#include <QBrush>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Form.h"
#include "common/Keypreview.h"
#include "common/appstate.h"
#include "common/options.h"
#include "common/prompts.h"
#include "copy/Kopiowaniekasy.h"
#include "image/imagestore.h"
#include "image/workimage.h"
#include "link/portpath.h"
#include "link/portscan.h"
#include "link/registerlink.h"
#include "link/transmissionsettings.h"
#include "shell/Artwork.h"
#include "shell/Forms.h"
#include "shell/Pomoc.h"
#include "shell/tasks.h"

namespace {

const QString kCaption = QStringLiteral("Zelk Tuvo Vex v. 1.50");

// Sized in pixels rather than points, so text fits the fixed-size window the same way whatever the
// screen's font DPI setting.
QFont ArialPx(int px, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Colours through the palette rather than style sheets: a style sheet's first
// use parses and polishes through a style of its own, which the start-up would
// pay for before the window can show.
void TextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// A 30 px icon in a 41 px square. The hint is both the tooltip and the accessible name, so screen
// readers announce what the glyph means.
QToolButton* GlyphButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(30, 30));
    b->setFixedSize(41, 41);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    return b;
}

QFrame* Panel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

TMenuGlowne::TMenuGlowne(Services& services, FormRegistry& forms)
    : s_(services), forms_(forms), document_(services), keys_(new KeyPreview(this, [this](int key) { return FormKeyDown(key); })) {
    setObjectName(QStringLiteral("TMenuGlowne"));
    setWindowTitle(kCaption);
    setWindowIcon(ApplicationIcon());
    // A title, system menu, minimise and close buttons, and no maximise button, since the window
    // has a fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(10, 8, 10, 4);
    columns->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    columns->addLayout(left);

    auto* tools = new QHBoxLayout;
    SpeedButton3 = GlyphButton(central, "SpeedButton3", NewDatabaseIcon(), QStringLiteral("Nowa baza danych"));
    SpeedButton4 = GlyphButton(central, "SpeedButton4", OpenDatabaseIcon(), QStringLiteral("Otwórz bazę danych"));
    SpeedButton5 = GlyphButton(central, "SpeedButton5", SaveDatabaseIcon(), QStringLiteral("Zapisz"));
    tools->addWidget(SpeedButton3);
    tools->addWidget(SpeedButton4);
    tools->addWidget(SpeedButton5);
    tools->addStretch();
    left->addLayout(tools);

    Label5 = new QLabel(QStringLiteral("Nazwa pliku bazy:"), central);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label17 = new QLabel(central);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setFont(ArialPx(16, true));
    TextColour(Label17, Qt::darkBlue);
    Label17->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label5->setBuddy(Label17);
    left->addWidget(Label5);
    left->addWidget(Label17);

    Panel1 = Panel(central, "Panel1");
    auto* status = new QGridLayout(Panel1);
    Label2 = new QLabel(QStringLiteral("Status:"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label9 = new QLabel(QStringLiteral("BRAK"), Panel1);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label3 = new QLabel(QStringLiteral("ONLINE"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    TextColour(Label3, Qt::darkGreen);
    Label4 = new QLabel(QStringLiteral("OFFLINE"), Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    TextColour(Label4, Qt::darkBlue);
    // All four status words use the same 12 px bold font, so swapping them never moves the panel's
    // contents.
    for (QLabel* l : {Label2, Label9, Label3, Label4}) l->setFont(ArialPx(12, true));
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(OnlinePixmap(22));
    Image2->setToolTip(QStringLiteral("Baza danych i kasa połączone"));
    Image2->setFixedSize(22, 22);
    QSizePolicy keep = Image2->sizePolicy();
    keep.setRetainSizeWhenHidden(true);  // the panel keeps its height in every mode
    Image2->setSizePolicy(keep);
    status->addWidget(Label2, 0, 0);
    status->addWidget(Label9, 0, 1);  // shows through when neither mode label is shown
    status->addWidget(Label3, 0, 1);
    status->addWidget(Label4, 0, 1);
    status->addWidget(Image2, 0, 2);
    status->setColumnStretch(1, 1);
    left->addWidget(Panel1);

    Panel2 = Panel(central, "Panel2");
    auto* currency = new QHBoxLayout(Panel2);
    Label7 = new QLabel(QStringLiteral("Waluta ewidencyjna:"), Panel2);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8 = new QLabel(Panel2);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(ArialPx(12, true));
    Label7->setBuddy(Label8);
    currency->addWidget(Label7);
    currency->addWidget(Label8, 1);
    left->addWidget(Panel2);

    SpeedButton2 = new QToolButton(central);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("&Automatyczne połączenie z kasą    "));
    SpeedButton2->setIcon(ConnectIcon());
    SpeedButton2->setIconSize(QSize(24, 24));
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton2->setFont(ArialPx(12, false));
    SpeedButton2->setMinimumSize(225, 33);
    left->addWidget(SpeedButton2);

    Button11 = new QPushButton(QStringLiteral("Programowanie towarow"), central);
    Button11->setObjectName(QStringLiteral("Button11"));
    // The goods button is a fixed 321x81, wider than the buttons above it.
    Button11->setFixedSize(321, 81);
    Button11->setFont(ArialPx(16, true));
    left->addWidget(Button11);

    Button3 = new QPushButton(QStringLiteral("Programowanie nowego pakietu"), central);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setMinimumHeight(40);
    // Hidden until a service database is opened, when Opened shows it.
    Button3->hide();
    left->addWidget(Button3);
    left->addStretch();
    Image4 = new QLabel(central);
    Image4->setObjectName(QStringLiteral("Image4"));
    // 64 px high, which is 256x64 scaled from the logo's 80 px drawing.
    Image4->setPixmap(LogoPixmap(64));
    left->addWidget(Image4, 0, Qt::AlignLeft | Qt::AlignBottom);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFont(ArialPx(13, false));
    columns->addWidget(PageControl1, 1);
    BuildTrees();

    Panel4 = new QFrame(central);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setLineWidth(2);
    QLinearGradient shade(0, 0, 1, 1);
    // In bounding-box mode, the 0,0 to 1,1 gradient runs corner to corner across the panel at any
    // size.
    shade.setCoordinateMode(QGradient::ObjectBoundingMode);
    shade.setColorAt(0, QColor(0x1F, 0x3A, 0x68));
    shade.setColorAt(1, QColor(0x2E, 0x8B, 0x57));
    QPalette notePalette = Panel4->palette();
    notePalette.setBrush(QPalette::Window, shade);
    notePalette.setColor(QPalette::WindowText, QColor(0x15, 0x29, 0x4A));  // the border
    Panel4->setPalette(notePalette);
    Panel4->setAutoFillBackground(true);
    auto* notice = new QVBoxLayout(Panel4);
    Label1 = new QLabel(QStringLiteral("Trwa wyszukiwanie kas ZELK TUVO podłączonych do tego komputera..."), Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    TextColour(Label1, Qt::white);
    Label1->setFont(ArialPx(14, true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    notice->addWidget(Label1);
    Panel4->setFixedSize(460, 110);
    // Hidden until AutoConnect centres it over the window and shows it.
    Panel4->hide();

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);  // the window keeps its size
    setStatusBar(bar);
    // Three status panels 70, 120 and 50 px wide. The port goes in the first and the register
    // address in the second; only the 50 px panel is left-aligned.
    for (int width : {70, 120, 50}) {
        auto* panel = new QLabel(bar);
        panel->setFixedWidth(width);
        panel->setAlignment(width == 50 ? Qt::AlignLeft : Qt::AlignCenter);
        bar->addWidget(panel);
        StatusBar1.append(panel);
    }
    BuildMenus();
    // The 912x590 content plus the menu bar's and status bar's own heights. The menus must
    // therefore be built before this line, or the menu bar's height would be measured empty.
    setFixedSize(912, 590 + menuBar()->sizeHint().height() + bar->sizeHint().height());

    // The speed buttons fire the menu actions, so each file operation has one code path for
    // button, menu and shortcut.
    connect(SpeedButton3, &QToolButton::clicked, Nowabazadanych1, &QAction::trigger);
    connect(SpeedButton4, &QToolButton::clicked, Otwrzplikbazydanych1, &QAction::trigger);
    connect(SpeedButton5, &QToolButton::clicked, Zapiszbazdanychdopliku1, &QAction::trigger);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMenuGlowne::AutoConnect);
    connect(Button11, &QPushButton::clicked, this, &TMenuGlowne::Button11Click);
    connect(Button3, &QPushButton::clicked, this, [this] { ShowForm(QStringLiteral("TProgramowanieNowegoPakietu"), false); });
    // A double click on any of the three lists goes through the same checks as Enter.
    for (QTreeWidget* tree : {ProgramowanieBazyTree, WykonywanieRaportowTree, TreeView3})
        connect(tree, &QTreeWidget::itemDoubleClicked, this, &TMenuGlowne::OpenSelectedTask);

    // Called last because it ends in RefreshStatusPanel, which writes into the widgets built
    // above.
    FormCreate();
}

void TMenuGlowne::BuildMenus() {
    auto* menu = menuBar();
    menu->setObjectName(QStringLiteral("Menu1"));
    // Adds, names and connects an action in one step; the slot may be a member function or a
    // lambda, and both run on this window.
    auto action = [this](QMenu* m, const char* name, const QString& text, auto slot) {
        QAction* a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Alt and the underlined letter open a menu; the file operations have the
    // shortcuts every desktop program has.
    Plik2 = menu->addMenu(QStringLiteral("&Plik"));
    Plik2->setObjectName(QStringLiteral("Plik2"));
    Nowabazadanych1 = action(Plik2, "Nowabazadanych1", QStringLiteral("Nowa baza danych"), &TMenuGlowne::NewDatabase);
    Otwrzplikbazydanych1 = action(Plik2, "Otwrzplikbazydanych1", QStringLiteral("Otwórz plik bazy danych"),
                                  &TMenuGlowne::OpenDatabaseFile);
    Ostatnio1 = Plik2->addMenu(QStringLiteral("Ostatnio otwierane"));
    Ostatnio1->setObjectName(QStringLiteral("Ostatnio1"));
    Zapisz1 = action(Plik2, "Zapisz1", QStringLiteral("Zapisz"), &TMenuGlowne::SaveAgain);
    Zapiszbazdanychdopliku1 = action(Plik2, "Zapiszbazdanychdopliku1", QStringLiteral("Zapisz bazę danych do pliku"),
                                     &TMenuGlowne::SaveDatabaseFile);
    Nowabazawarsztatu1 = action(Plik2, "Nowabazawarsztatu1", QStringLiteral("Nowa baza warsztatu..."),
                                &TMenuGlowne::SaveServiceDatabase);
    Nowabazawarsztatu1->setStatusTip(QStringLiteral("Zapisuje otwartą bazę jako bazę warsztatu: po jej otwarciu "
                                                    "widać przycisk „Programowanie nowego pakietu”."));
    Plik2->addSeparator();
    Historiasprzedazy1 = action(Plik2, "Historiasprzedazy1", QStringLiteral("Historia sprzedaży"),
                                [this] { ShowForm(QStringLiteral("THistoriaSprzedazy"), false); });
    Plik2->addSeparator();
    // Ends the program through close, so closeEvent's transfer wait and save question still apply.
    Koniec1 = action(Plik2, "Koniec1", QStringLiteral("Koniec"), &QWidget::close);
    Nowabazadanych1->setShortcut(QKeySequence::New);
    Otwrzplikbazydanych1->setShortcut(QKeySequence::Open);
    // Ctrl+S writes where the database came from; the menu's own save asks
    // where, every time.
    Zapisz1->setShortcut(QKeySequence::Save);
    Zapiszbazdanychdopliku1->setShortcut(QKeySequence::SaveAs);
    Komunikacja1 = menu->addMenu(QStringLiteral("&Komunikacja"));
    Komunikacja1->setObjectName(QStringLiteral("Komunikacja1"));
    Parametrytransmisji1 = action(Komunikacja1, "Parametrytransmisji1", QStringLiteral("Parametry transmisji"),
                                  [this] { ShowForm(QStringLiteral("TUstawieniaTrans"), true); });
    Wyszukiwaniepo1 = action(Komunikacja1, "Wyszukiwaniepo1", QStringLiteral("Wyszukiwanie podłączonych kas"),
                             [this] { ShowForm(QStringLiteral("TWyszukiwanieKasyRS"), true); });
    Po1 = action(Komunikacja1, "Po1", QStringLiteral("Połącz z kasą używając ostatnich ustawień"),
                 &TMenuGlowne::ConnectWithLastSettings);
    Dziennik1 = action(Komunikacja1, "Dziennik1", QStringLiteral("Dziennik transmisji"),
                       [this] { ShowForm(QStringLiteral("TDziennikTransmisji"), false); });
    Kasy1 = action(Komunikacja1, "Kasy1", QStringLiteral("Kasy"), [this] { ShowForm(QStringLiteral("TKasy"), true); });
    Pomoc1 = menu->addMenu(QStringLiteral("Pomo&c"));
    Pomoc1->setObjectName(QStringLiteral("Pomoc1"));
    Podrecznik1 = action(Pomoc1, "Podrecznik1", QStringLiteral("Podręcznik użytkownika"),
                         [this] { ShowHelp(QStringLiteral("TMenuGlowne")); });
    Podrecznik1->setShortcut(QKeySequence::HelpContents);
    Oprogramie1 = action(Pomoc1, "Oprogramie1", QStringLiteral("O programie"),
                         [this] { ShowForm(QStringLiteral("TOProgramie"), false); });
}

void TMenuGlowne::BuildTrees() {
    struct Sheet {
        QWidget** sheet;
        QTreeWidget** tree;
        const char* sheetName;
        const char* treeName;
        QString caption;
    };
    // Each page's sheet and tree fields are reached through pointers, so one loop builds all three
    // pages and fills in their members.
    const Sheet sheets[3] = {
        {&TabSheet1, &ProgramowanieBazyTree, "TabSheet1", "ProgramowanieBazyTree", QStringLiteral("&Edycja bazy")},
        {&TabSheet2, &WykonywanieRaportowTree, "TabSheet2", "WykonywanieRaportowTree",
         QStringLiteral("Wykonywanie &raportów")},
        {&TabSheet3, &TreeView3, "TabSheet3", "TreeView3", QStringLiteral("Ko&munikacja z kasą")}};
    for (int page = 0; page < 3; ++page) {
        const Sheet& s = sheets[page];
        *s.sheet = new QWidget(PageControl1);
        (*s.sheet)->setObjectName(QLatin1String(s.sheetName));
        auto* layout = new QVBoxLayout(*s.sheet);
        layout->setContentsMargins(4, 4, 4, 4);
        auto* tree = new QTreeWidget(*s.sheet);
        tree->setObjectName(QLatin1String(s.treeName));
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setFont(ArialPx(13, false));
        // The accessible name drops the '&', which would otherwise be read out.
        tree->setAccessibleName(QString(s.caption).remove(QLatin1Char('&')));
        // Items are added in task-table order, so an item's index is its task's index;
        // FormsCreated and OpenSelectedTask rely on this.
        for (int i = 0; i < kTaskPages[page].count; ++i)
            new QTreeWidgetItem(tree, QStringList{QString::fromUtf8(kTaskPages[page].tasks[i].item)});
        layout->addWidget(tree);
        *s.tree = tree;
        PageControl1->addTab(*s.sheet, s.caption);
    }
    // The window opens on the reports page.
    PageControl1->setCurrentWidget(TabSheet2);
}

QTreeWidget* TMenuGlowne::Tree(int page) const {
    // Any page other than 0 or 1 gives the third tree.
    return page == 0 ? ProgramowanieBazyTree : page == 1 ? WykonywanieRaportowTree : TreeView3;
}

void TMenuGlowne::FormsCreated() {
    // An item whose window this program does not have yet is shown greyed.
    for (int page = 0; page < 3; ++page) {
        QTreeWidget* tree = Tree(page);
        for (int i = 0; i < kTaskPages[page].count; ++i) {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            const bool present = forms_.Has(QString::fromLatin1(kTaskPages[page].tasks[i].form));
            // With no flags an item is neither enabled nor selectable, so it can never become the
            // selected item that OpenSelectedTask needs.
            item->setFlags(present ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
        }
    }
    Wyszukiwaniepo1->setEnabled(forms_.Has(QStringLiteral("TWyszukiwanieKasyRS")));
    // The copy window gets a save callback that saves the database, refreshes the panel and
    // reports whether the save went through. It is set as soon as that window exists, or at once
    // if it already does.
    forms_.WhenMade(QStringLiteral("TKopiowanieKasy"), [this](TForm* form) {
        if (auto* copy = qobject_cast<TKopiowanieKasy*>(form)) copy->saveDatabase = [this] {
            const bool saved = document_.Save();
            RefreshStatusPanel();
            return saved;
        };
    });
    Button11->setEnabled(forms_.Has(QStringLiteral("TProgramowanieTowarow")));
    // Every window's help request is routed here; the destructor clears the hook so no window
    // calls into a destroyed main window.
    TForm::HelpHook() = [this](const QString& topic) { ShowHelp(topic); };
}

void TMenuGlowne::ShowHelp(const QString& topic) {
    // Asking for the help window's own help does nothing, as its comment says.
    if (topic == QLatin1String("TPomoc")) return;  // already in it
    if (auto* help = forms_.Get<TPomoc>(QStringLiteral("TPomoc"))) help->ShowTopic(topic);
}

TMenuGlowne::~TMenuGlowne() {
    TForm::HelpHook() = nullptr;
    // The link's log is cleared only if it is still this window's, because log_ is destroyed with
    // the window and the link must not keep a pointer to it.
    if (s_.link.Log() == log_.get()) s_.link.SetLog(nullptr);
}

void TMenuGlowne::FormCreate() {
    // The folder the program starts in holds the transmission settings, the options and the log;
    // closeEvent saves back into it.
    s_.app.startDirectory = QDir::currentPath();
    s_.app.databaseModified = false;
    bool damaged = false;
    // Missing or unreadable settings come back as defaults, and damaged tells which happened.
    s_.link.UseSettings(LoadTransmissionSettings(s_.app.startDirectory, &damaged));
    // A damaged file would make every connection fail for reasons nobody sees.
    if (damaged)
        s_.prompts.Message(QStringLiteral("Plik ustawień transmisji ") +
                           QDir::toNativeSeparators(s_.app.startDirectory + QStringLiteral("/ustaw.cfg")) +
                           QStringLiteral(" jest uszkodzony. Użyto ustawień domyślnych."));
    LoadOptions(s_.app, s_.app.startDirectory);
    // Every exchange with the register is noted in the work folder's log.
    log_ = std::make_unique<TransferLog>(s_.app.startDirectory + QStringLiteral("/dziennik"));
    s_.link.SetLog(log_.get());
    // No mode until a database is loaded or a register is connected; the panel shows "BRAK".
    s_.app.SetMode(ModeNone);
    s_.app.Follow(this, [this] { RefreshStatusPanel(); });
    // The mode follows the link (FollowLink); the panel shows it at once, a
    // register that went away too.
    connect(&s_.link, &RegisterLink::opened, this, &TMenuGlowne::RefreshStatusPanel);
    connect(&s_.link, &RegisterLink::closed, this, &TMenuGlowne::RefreshStatusPanel);
    connect(&s_.link, &RegisterLink::lost, this, &TMenuGlowne::RefreshStatusPanel);
    document_.CreateAtStart();
    RefreshStatusPanel();
}

void TMenuGlowne::RefreshStatusPanel() {
    // Where the program talks to the register: the port and the address in use.
    const bool open = s_.link.IsOpen();
    // The register's name is shown only while the link is open and the name was given for the port
    // now in use; otherwise only the port's label is shown, and "Brak portu" when nothing is open.
    const bool named = open && !s_.app.registerName.isEmpty() && s_.app.registerPort == s_.link.Port();
    StatusBar1[0]->setText(!open ? QStringLiteral("Brak portu")
                           : named ? s_.app.registerName + QStringLiteral(": ") + s_.link.PortLabel()
                                   : s_.link.PortLabel());
    StatusBar1[1]->setText(QStringLiteral("Adres kasy: %1").arg(s_.link.Address()));
    StatusBar1[0]->setAccessibleName(QStringLiteral("Port: ") + StatusBar1[0]->text());
    StatusBar1[1]->setAccessibleName(StatusBar1[1]->text());
    const int mode = s_.app.workMode;
    // "ONLINE" for register-only and online modes, "OFFLINE" for offline mode, and "BRAK" only
    // when neither is shown. The tick shows only when database and register are both in use.
    Label3->setVisible(mode == ModeRegisterOnly || mode == ModeOnline);
    Label4->setVisible(mode == ModeOffline);
    Label9->setVisible(Label3->isHidden() && Label4->isHidden());
    Image2->setVisible(mode == ModeOnline);
    FillRecentMenu();  // an open or a save puts its file first
    // With no database, the file name label is hidden; the currency label is not written.
    if (s_.app.DatabaseLoaded()) {
        Label17->setText(s_.app.databaseName);
        Label17->show();
        Label8->setText(s_.app.recordCurrencySymbol);
    } else {
        Label17->hide();
    }
}

void TMenuGlowne::showEvent(QShowEvent* event) {
    // The key preview is installed on every show and removed on hide, so Enter and Escape reach
    // FormKeyDown only while the window is visible.
    keys_->Install();
    QMainWindow::showEvent(event);
    // The saved place is restored only on the first show, after the base class has shown the
    // window.
    if (!placed_) {
        placed_ = true;
        RestoreWindowPlace(this);
    }
    RefreshStatusPanel();
}

void TMenuGlowne::hideEvent(QHideEvent* event) {
    keys_->Remove();
    QMainWindow::hideEvent(event);
}

void TMenuGlowne::changeEvent(QEvent* event) {
    // Refreshes when the window becomes active again, for example after a modal window closes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) RefreshStatusPanel();
    QMainWindow::changeEvent(event);
}

// Enter opens the selected task and Escape asks before closing; both are reported as handled, and
// any other key is passed on.
bool TMenuGlowne::FormKeyDown(int key) {
    if (key == Qt::Key_Return) {
        OpenSelectedTask();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (s_.prompts.Ask(QStringLiteral("Czy na pewno chcesz opuścić program?"), PromptButtons::YesNo,
                           PromptIcon::Question, kCaption) == PromptAnswer::Yes)
            close();
        return true;
    }
    return false;
}

void TMenuGlowne::ShowForm(const QString& className, bool refreshAfter) {
    // A name the registry cannot make does nothing. refreshAfter is set for windows that can
    // change the port, the link or the mode.
    if (TForm* form = forms_.Find(className)) form->ShowModal();
    if (refreshAfter) RefreshStatusPanel();
}

void TMenuGlowne::OpenSelectedTask() {
    // The task opens only if the page is one of the three, an item is both current and selected,
    // its index is inside the page's task table, and the task's mode test passes.
    const int page = PageControl1->currentIndex();
    if (page < 0 || page > 2) return;
    QTreeWidget* tree = Tree(page);
    QTreeWidgetItem* item = tree->currentItem();
    if (!item || !item->isSelected()) return;
    const int index = tree->indexOfTopLevelItem(item);
    if (index < 0 || index >= kTaskPages[page].count) return;
    const Task& task = kTaskPages[page].tasks[index];
    if (!Passes(task.test, s_.app.workMode)) {
        // On the database page a message box explains; on the other two a five-second status bar
        // message says what to connect.
        if (page == 0)
            s_.prompts.Message(QStringLiteral(
                "Stwórz lub wczytaj z pliku bazę danych którą chcesz edytować, albo połącz się z kasą"));
        else  // the item says nothing else, so the status bar says why
            statusBar()->showMessage(task.test == ModeTest::Online
                                         ? QStringLiteral("Otwórz bazę danych i połącz się z kasą, aby otworzyć to okno.")
                                         : QStringLiteral("Połącz się z kasą, aby otworzyć to okno."),
                                     5000);
        return;
    }
    ShowForm(QString::fromLatin1(task.form), task.refreshAfter);
}

void TMenuGlowne::Button11Click() { ShowForm(QStringLiteral("TProgramowanieTowarow"), false); }

void TMenuGlowne::AutoConnect() {
    // Centres the notice in the central widget and raises it above the tab and the buttons.
    Panel4->move((centralWidget()->width() - Panel4->width()) / 2, (centralWidget()->height() - Panel4->height()) / 2);
    Panel4->raise();
    Panel4->show();
    Panel4->repaint();  // the loop below keeps the window from painting
    // Success hides the notice without refreshing here. Failure shows a message, then hides the
    // notice and refreshes the panel.
    if (ConnectFirstRegister(s_.link)) {
        Panel4->hide();
        return;
    }
    s_.prompts.Message(QStringLiteral("Nie wykryto żadnej kasy podłączonej do tego komputera."));
    Panel4->hide();
    RefreshStatusPanel();
}

void TMenuGlowne::ConnectWithLastSettings() {
    RegisterLink& link = s_.link;
    // With no port chosen the user is told so. An already open link is left as it is.
    if (link.Port() == kNoPort) {
        s_.prompts.Message(QStringLiteral("Nie wybrano portu"));
        RefreshStatusPanel();
        return;
    }
    if (link.IsOpen()) return;
    link.OpenRegisterPort(true);  // the mode follows the link
    RefreshStatusPanel();
}

void TMenuGlowne::NewDatabase() {
    // Declining the save question, or a save that does not happen, cancels the new database.
    if (!document_.AskToSaveChanges()) return;
    ShowForm(QStringLiteral("TNowaBazaD"), true);
}

void TMenuGlowne::Opened(bool service) {
    // The goods package button shows only for a service database, and it takes the focus so that
    // Enter presses it.
    Button3->setVisible(service);
    if (service) Button3->setFocus();
}

void TMenuGlowne::OpenDatabaseFile() {
    if (!document_.AskToSaveChanges()) return;
    bool service = false;
    if (document_.Open(&service)) Opened(service);
    RefreshStatusPanel();
}

void TMenuGlowne::OpenRecentFile(const QString& path) {
    if (!document_.AskToSaveChanges()) return;
    bool service = false;
    if (document_.OpenFile(path, &service)) Opened(service);
    RefreshStatusPanel();
}

void TMenuGlowne::FillRecentMenu() {
    // Rebuilt from scratch on every refresh. Entries are numbered &1, &2 and so on as
    // accelerators, each path is captured by value for its action, and the menu is disabled when
    // the list is empty.
    Ostatnio1->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* a = Ostatnio1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        a->setObjectName(QStringLiteral("Ostatnio%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    Ostatnio1->setEnabled(!files.isEmpty());
}

void TMenuGlowne::SaveDatabaseFile() {
    // The menu's save, which always asks where to save.
    document_.Save();
    RefreshStatusPanel();
}

void TMenuGlowne::SaveAgain() {
    QString path;
    // The saved path shows in the status bar for ten seconds, only when the save succeeded and
    // returned a path.
    if (document_.SaveAgain(&path) && !path.isEmpty())
        statusBar()->showMessage(QStringLiteral("Zapisano plik ") + QDir::toNativeSeparators(path), 10000);
    RefreshStatusPanel();
}

void TMenuGlowne::SaveServiceDatabase() {
    if (document_.SaveAsServiceDatabase()) Opened(true);
    RefreshStatusPanel();
}

void TMenuGlowne::closeEvent(QCloseEvent* event) {
    // A transfer still running is stopped after the record in hand and closing
    // waits for it, so the port never closes under it.
    for (TForm* form : forms_.Made()) {
        if (!form->TransferRunning()) continue;
        s_.link.RequestCancel();
        // The flag keeps repeated close attempts during one transfer from stacking extra retries.
        // It is cleared once no transfer runs.
        if (!closeWhenIdle_) {
            closeWhenIdle_ = true;
            connect(form, &TForm::TransferEnded, this, [this] { QTimer::singleShot(0, this, &QWidget::close); },
                    Qt::SingleShotConnection);
        }
        event->ignore();
        return;
    }
    closeWhenIdle_ = false;
    // Declining the save question keeps the program open.
    if (!document_.AskToSaveChanges()) {
        RefreshStatusPanel();
        event->ignore();
        return;
    }
    SaveWindowPlace(this);
    QDir::setCurrent(s_.app.startDirectory);
    // The port is closed before the link's settings are written, and the settings and options go
    // into the start folder.
    s_.link.ClosePort();
    SaveTransmissionSettings(s_.link.Settings(), s_.app.startDirectory);
    SaveOptions(s_.app, s_.app.startDirectory);
    event->accept();
}
