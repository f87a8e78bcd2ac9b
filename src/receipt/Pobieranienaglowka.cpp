/*
 * Reads the register's header block over the link and shows it read-only in a fixed-width editor,
 * where it can be passed on to another editor. Button1Click fetches one block, draws each header
 * line from its bytes, and keeps a rich-text form of the block in read_. Button2 stays disabled
 * until such a read succeeds. Its click hands read_ to takeIntoEditor only when that callback is
 * set.
 */
#include "receipt/Pobieranienaglowka.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.h"
#include "image/layout.h"
#include "receipt/lineblock.h"
#include "sync/tablesync.h"

TPobieranieNaglowka::TPobieranieNaglowka(Services& services, QWidget* parent) : TForm(services, parent) {
    setObjectName(QStringLiteral("TPobieranieNaglowka"));
    setWindowTitle(QStringLiteral("Pobieranie nagłówka"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(HeadingLabel(QStringLiteral("Pobieranie nagłówka")));
    RichEdit1 = Named(new QTextEdit(this), "RichEdit1");
    RichEdit1->setReadOnly(true);
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    RichEdit1->setFont(f);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The minimum width fits 46 of the widest glyphs at this font, so a full line shows without
    // scrolling. The minimum height fits eight lines.
    RichEdit1->setMinimumSize(QFontMetrics(f).horizontalAdvance(QString(46, QLatin1Char('W'))),
                              QFontMetrics(f).lineSpacing() * 8);
    RichEdit1->setAccessibleName(QStringLiteral("Nagłówek"));
    outer->addWidget(RichEdit1, 1);
    Button1 = Named(new QPushButton(QStringLiteral("Pobierz nagłówek"), this), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Przenieś do edytora"), this), "Button2");
    // Enabled only at the end of a successful Button1Click, so read_ is never handed on before a
    // block has been read into it.
    Button2->setEnabled(false);
    outer->addLayout(ButtonRow({Button1, Button2}));
    EnterPresses(Button1);
    connect(Button1, &QPushButton::clicked, this, &TPobieranieNaglowka::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (takeIntoEditor) takeIntoEditor(read_);
    });
}

void TPobieranieNaglowka::Button1Click() {
    // When the scope cannot be entered, nothing is sent and the display is left alone.
    TransferScope scope(this);
    if (!scope) return;
    QByteArray block;
    // block keeps the last payload ReadSeries delivers. When the callback never runs, block stays
    // empty and the check below ends the read.
    ReadSeries(s_.link, SeriesRequest{'N', 268, 0x8001, true}, [&](const QByteArray& payload) { block = payload; });
    if (block.isEmpty()) return;  // the display stays as it was
    // Each line is the string of its non-zero bytes; a 0x01 marker is not shown:
    // the character after it is, large, as the editor shows it.
    RichEdit1->clear();
    QTextCursor c(RichEdit1->document());
    QTextCharFormat normal, large;
    normal.setFontPointSize(10);
    large.setFontPointSize(20);
    // Line i is the slice starting at i * kLineWidth. mid clamps a short block, so missing lines
    // come out shorter or empty but still get their own paragraph. insertBlock runs only before
    // lines after the first, which leaves no trailing empty paragraph.
    for (int i = 0; i < layout::kHeaderLines; ++i) {
        if (i > 0) c.insertBlock();
        QByteArray line = block.mid(i * kLineWidth, kLineWidth);
        line.replace('\0', QByteArray());
        // big marks only the next shown byte. For the bytes 'A', 0x01, 'B', 'C', A is drawn at 10
        // pt, B at 20 pt and C at 10 pt again. Two markers in a row still enlarge just one
        // character, and a marker at the line's end enlarges nothing.
        bool big = false;
        for (char b : line) {
            if (b == '\x01') {
                big = true;
                continue;
            }
            c.insertText(FromCp1250(QByteArray(1, b)), big ? large : normal);
            big = false;
        }
    }
    // read_ is built from the raw block, not from the text drawn above, so the editor receives the
    // register's bytes and not the display's rendering.
    read_ = RichTextFromBlock(block, layout::kHeaderLines);
    Button2->setEnabled(true);
}
