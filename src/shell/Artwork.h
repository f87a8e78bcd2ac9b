#pragma once
// The program's pictures, drawn in code: the speed-button glyphs, the register
// logo and the online icon.
#include <QIcon>
#include <QPixmap>

QIcon NewDatabaseIcon();
QIcon OpenDatabaseIcon();
QIcon SaveDatabaseIcon();
QIcon ConnectIcon();
QPixmap OnlinePixmap(int size);
// The cash register with the name beside it, for the main window and dialogs.
QPixmap LogoPixmap(int height);
class QFont;
// The splash's text, Arial 16 px bold; the logo is lettered in it, so that the
// start makes one font engine for both.
QFont SplashFont();
// While one lives, the logo is drawn once and every size is scaled from it: the
// start shows it twice. Afterwards the picture (100 KB) is not kept.
class LogoKeeper {
public:
    LogoKeeper();
    ~LogoKeeper();
    LogoKeeper(const LogoKeeper&) = delete;
    LogoKeeper& operator=(const LogoKeeper&) = delete;
};
QIcon ApplicationIcon();

class QStyle;
// The platform's style, reading the menu bar's extension arrow when it is first
// drawn: the menu bar asks for it when made, and reading an image file the first
// time loads every image plugin Qt has (two milliseconds at start, for an arrow
// shown only when the window is too narrow for its menus).
QStyle* NewProgramStyle();
