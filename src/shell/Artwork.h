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
// While one lives, the logo is drawn once and every size is scaled from it: the
// start shows it twice, and every size of its lettering is a font engine of its
// own, whose lookup costs the start a fontconfig match. Afterwards the picture
// (100 KB) is not kept.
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
