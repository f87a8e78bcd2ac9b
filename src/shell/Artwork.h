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
QIcon ApplicationIcon();

class QStyle;
// The platform's style, reading the menu bar's extension arrow when it is first
// drawn: the menu bar asks for it when made, and reading an image file the first
// time loads every image plugin Qt has (two milliseconds at start, for an arrow
// shown only when the window is too narrow for its menus).
QStyle* NewProgramStyle();
