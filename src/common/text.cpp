/*
 * Converts between QString and single-byte Windows-1250, skipping the codec for pure ASCII.
 * InCp1250 decodes bytes 1 to 255 once into a table of every character the code page holds. The
 * Polish collators are built once per function, on first use, and CountOf chooses a noun's plural
 * form from the count's last two digits.
 */
#include "common/text.h"

#include <algorithm>

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

// The code page keeps ASCII as it is, and most names are plain ASCII: those skip
// the converter, whose first use loads ICU (a millisecond and a megabyte at start).
QByteArray ToCp1250(const QString& text) {
    // ASCII has the same bytes in both encodings, so toLatin1 gives the Windows-1250 bytes
    // directly.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) return text.toLatin1();
    QStringEncoder encoder("windows-1250");
    return encoder.encode(text);
}

QString FromCp1250(const QByteArray& bytes) {
    // fromLatin1 maps each byte to the same code point, which is right for bytes below 0x80.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return uint8_t(b) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("windows-1250");
    return decoder.decode(bytes);
}

QString FromCp1250Field(const char* bytes, int width) {
    int n = 0;
    while (n < width && bytes[n] != 0) ++n;
    return FromCp1250(QByteArray(bytes, n));
}

bool InCp1250(char32_t codePoint) {
    // The code page has 251 characters; a round trip through it keeps exactly those.
    static const QString all = [] {
        QByteArray bytes;
        // Byte 0 is left out of the table and handled at 639; a byte the decoder cannot map comes
        // back as the replacement character, hence the check at 642.
        for (int b = 1; b < 256; ++b) bytes.append(char(b));
        return FromCp1250(bytes);
    }();
    if (codePoint == 0) return true;
    // Such a code point cannot be a single QChar, so it is never in the table.
    if (codePoint > 0xFFFF) return false;
    const QChar c{char16_t(codePoint)};
    return c != QChar::ReplacementCharacter && all.contains(c);
}

char32_t FirstOutsideCp1250(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (!InCp1250(c)) return c;
    return 0;
}

QString OnlyCp1250(const QString& text) {
    QString out;
    // Works in code points, so a surrogate pair is judged and kept as one character.
    for (char32_t c : text.toUcs4())
        if (InCp1250(c)) out.append(QString::fromUcs4(&c, 1));
    return out;
}

bool PolishLess(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

QCollatorSortKey PolishSortKey(const QString& text) {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        // Unlike PolishLess, this collator also compares runs of digits by value.
        c.setNumericMode(true);
        return c;
    }();
    return collator.sortKey(text);
}

QString CountOf(qint64 n, const char* one, const char* few, const char* many) {
    // 22 gives tens 22 and units 2, so few; 12 gives tens 12, so many; 21 gives units 1, so many;
    // 0 gives many.
    const qint64 tens = n % 100, units = n % 10;
    const char* noun = n == 1                                               ? one
                       : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few
                                                                             : many;
    // The nouns are read as UTF-8.
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(noun);
}
