/*
 * Draws every picture the program shows in code, without image files. Each icon is a painting
 * function laid out in a 64-unit square and wrapped in DrawnIcon, which paints it again at
 * whatever pixel size is asked for. The cash-register drawing is shared by the connect icon, the
 * application icon and the logo. The logo is always drawn at 80 px and scaled to other heights;
 * while a LogoKeeper lives, that drawing is kept in a static and reused. LaterIcon delays making
 * an icon until it is first painted or measured, and ProgramStyle uses it for the toolbar
 * extension arrows.
 */
#include "shell/Artwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>
#include <functional>
#include <optional>

namespace {

const QColor kNavy(0x1F, 0x3A, 0x68);
const QColor kAccent(0x2E, 0x8B, 0x57);
// The splash shows the largest logo.
constexpr int kLogoDrawnHeight = 80;

// Filled transparent because a new QPixmap's contents are undefined, so only what is painted onto
// it shows.
QPixmap Canvas(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// A picture drawn in 64 units and painted at the size it is shown at: crisp at
// any screen scale, and no 64-pixel bitmap kept beside every button's own size.
class DrawnIcon : public QIconEngine {
public:
    explicit DrawnIcon(std::function<void(QPainter&)> draw) : draw_(std::move(draw)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Renders at the device's pixel ratio: on a 2x screen a 24x24 rect asks pixmap() for
        // 48x48, and drawPixmap fits that back into the 24 logical pixels. With no device the
        // ratio is taken as 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The square from actualSize is painted with a scale of side/64, so the drawing's 64-unit
        // coordinates fill it: at 48 px, the point (32,32) lands on (24,24). An empty size returns
        // the empty canvas before any painter is opened on it.
        const QSize square = actualSize(size, mode, state);
        QPixmap pm = Canvas(square.width(), square.height());
        if (square.isEmpty()) return pm;
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(square.width() / 64.0, square.height() / 64.0);
        draw_(p);
        // The painter must release the pixmap before it is returned or handed to the style.
        p.end();
        if (mode == QIcon::Normal) return pm;
        // Greyed when disabled, tinted when selected, as the style shows any icon.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The largest square that fits the request, never negative: 30x20 gives 20x20, so a
        // picture is never stretched out of shape.
        const int side = qMax(0, qMin(size.width(), size.height()));
        return {side, side};
    }
    // What a window manager is offered when the icon is a window's.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(64, 64)}; }
    // The copy keeps the same drawing function, so it paints the same picture.
    QIconEngine* clone() const override { return new DrawnIcon(*this); }

private:
    std::function<void(QPainter&)> draw_;
};

// The QIcon takes ownership of the new engine.
QIcon Icon(std::function<void(QPainter&)> draw) {
    return QIcon(new DrawnIcon(std::move(draw)));
}

// Lays the register out on a grid of 16 units, u being one sixteenth of r's width. The height is
// never read, so the picture fills a square whose side is r's width.
void Register(QPainter& p, const QRectF& r) {
    // Body, display and keys of a small cash register.
    const qreal u = r.width() / 16.0;
    p.setPen(QPen(kNavy, u * 0.6));
    p.setBrush(QColor(0xF2, 0xF5, 0xF9));
    p.drawRoundedRect(QRectF(r.left() + u, r.top() + 5 * u, 14 * u, 10 * u), u, u);
    p.setBrush(QColor(0x2B, 0x2F, 0x36));
    p.drawRoundedRect(QRectF(r.left() + 3 * u, r.top() + u, 7 * u, 4 * u), u * 0.5, u * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7F, 0xE0, 0x9A));
    p.drawRect(QRectF(r.left() + 4 * u, r.top() + 2 * u, 5 * u, 2 * u));
    p.setBrush(kNavy);
    // Twelve keys, 3 rows by 4 columns, starting at (3,7) units and stepping 2.6 units across and
    // 2.3 down.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRoundedRect(QRectF(r.left() + (3 + 2.6 * col) * u, r.top() + (7 + 2.3 * row) * u, 1.8 * u, 1.5 * u),
                              0.3 * u, 0.3 * u);
    p.setBrush(kAccent);
    p.drawRect(QRectF(r.left() + 2 * u, r.top() + 14 * u, 12 * u, u));
}

}  // namespace

QIcon NewDatabaseIcon() {
    return Icon([](QPainter& p) {
        QPainterPath page;
        page.moveTo(14, 6);
        page.lineTo(40, 6);
        page.lineTo(52, 18);
        page.lineTo(52, 58);
        page.lineTo(14, 58);
        page.closeSubpath();
        p.setPen(QPen(kNavy, 3));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.drawLine(40, 6, 40, 18);
        p.drawLine(40, 18, 52, 18);
        p.setPen(QPen(kAccent, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(33, 30, 33, 48);
        p.drawLine(24, 39, 42, 39);
    });
}

QIcon OpenDatabaseIcon() {
    return Icon([](QPainter& p) {
        p.setPen(QPen(QColor(0x9A, 0x6B, 0x10), 3));
        p.setBrush(QColor(0xF6, 0xC3, 0x4A));
        QPainterPath back;
        back.moveTo(6, 14);
        back.lineTo(24, 14);
        back.lineTo(29, 20);
        back.lineTo(56, 20);
        back.lineTo(56, 54);
        back.lineTo(6, 54);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(0xFB, 0xDB, 0x7E));
        QPainterPath front;
        front.moveTo(6, 54);
        front.lineTo(14, 28);
        front.lineTo(62, 28);
        front.lineTo(56, 54);
        front.closeSubpath();
        p.drawPath(front);
    });
}

QIcon SaveDatabaseIcon() {
    return Icon([](QPainter& p) {
        p.setPen(QPen(kNavy, 3));
        p.setBrush(QColor(0x3C, 0x6E, 0xB4));
        p.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(18, 8, 28, 18));
        p.setBrush(kNavy);
        p.drawRect(QRectF(36, 11, 6, 12));
        p.setBrush(QColor(0xE8, 0xEE, 0xF6));
        p.drawRect(QRectF(16, 34, 32, 22));
    });
}

QIcon ConnectIcon() {
    return Icon([](QPainter& p) {
        Register(p, QRectF(4, 10, 40, 40));
        p.setPen(QPen(kAccent, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(46, 24, 60, 24);
        p.drawLine(46, 38, 60, 38);
        p.drawLine(54, 18, 60, 24);
        p.drawLine(52, 44, 46, 38);
    });
}

// A green disc one pixel inside the square, with a white tick whose pen is an eighth of the size
// wide (2.75 px at 22). It is drawn at a pixel ratio of 1.
QPixmap OnlinePixmap(int size) {
    QPixmap pm = Canvas(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(size * 0.28, size * 0.52), QPointF(size * 0.44, size * 0.68),
                              QPointF(size * 0.72, size * 0.34)}));
    return pm;
}

namespace {
// Four times as wide as it is tall. The register fills the left square, and the name and the
// tagline start just to its right, at 1.15 and 1.17 heights.
QPixmap DrawLogo(int height) {
    const int width = height * 4;
    QPixmap pm = Canvas(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Register(p, QRectF(0, 0, height, height));
    // Lettered in the splash's own font, scaled by the painter to each size: a
    // font at a size no window shows costs the start a font engine of its own
    // (fontconfig matching it against every installed font).
    const QFont f = SplashFont();
    p.setFont(f);
    auto letter = [&](const QRectF& box, qreal px, Qt::Alignment align, const QColor& colour, const QString& text) {
        // Draws at px pixels by scaling the painter by px over the font's 16 px and dividing the
        // box by the same factor, so the box stays put in pixmap coordinates. At height 80 the
        // name is 33.6 px, a scale of 2.1.
        const qreal scale = px / f.pixelSize();
        p.save();
        p.scale(scale, scale);
        p.setPen(colour);
        p.drawText(QRectF(box.topLeft() / scale, box.size() / scale), align, text);
        p.restore();
    };
    letter(QRectF(height * 1.15, 0, width - height * 1.15, height * 0.62), height * 0.42,
           Qt::AlignLeft | Qt::AlignBottom, kNavy, QStringLiteral("ZELK TUVO"));
    letter(QRectF(height * 1.17, height * 0.64, width - height * 1.17, height * 0.36), height * 0.2,
           Qt::AlignLeft | Qt::AlignTop, kAccent, QStringLiteral("kasa fiskalna"));
    return pm;
}

// Function-local statics are made on the first call, so nothing is built before the logo is first
// asked for.
std::optional<QPixmap>& KeptLogo() {
    static std::optional<QPixmap> kept;
    return kept;
}
int& LogoKeepers() {
    static int keepers = 0;
    return keepers;
}
}  // namespace

QFont SplashFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

LogoKeeper::LogoKeeper() { ++LogoKeepers(); }

LogoKeeper::~LogoKeeper() {
    // When the last keeper goes, the kept picture is dropped, and a later LogoPixmap draws the
    // logo again.
    if (--LogoKeepers() == 0) KeptLogo().reset();
}

QPixmap LogoPixmap(int height) {
    std::optional<QPixmap>& kept = KeptLogo();
    // Reuses the kept picture when there is one; otherwise the logo is drawn at 80 px, and it is
    // kept only while some keeper lives.
    const QPixmap drawn = kept ? *kept : DrawLogo(kLogoDrawnHeight);
    if (LogoKeepers() > 0) kept = drawn;
    // An 80 px request gets the drawing unscaled. Other heights are scaled smoothly with the same
    // proportions: 64 gives 256x64.
    if (height == kLogoDrawnHeight) return drawn;
    return drawn.scaledToHeight(height, Qt::SmoothTransformation);
}

QIcon ApplicationIcon() {
    return Icon([](QPainter& p) { Register(p, QRectF(0, 0, 64, 64)); });
}

namespace {

// An icon made when it is first drawn or measured.
class LaterIcon : public QIconEngine {
public:
    explicit LaterIcon(std::function<QIcon()> make) : make_(std::move(make)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Made().availableSizes(mode, state);
    }
    bool isNull() override { return Made().isNull(); }
    QIconEngine* clone() const override { return new LaterIcon(*this); }

private:
    const QIcon& Made() {
        // The icon is made on the first call and kept, and every engine method goes through here.
        // A clone made afterwards copies the made icon too.
        if (!made_) made_ = make_();
        return *made_;
    }
    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        // Only the two extension arrows are deferred; every other icon comes straight from the
        // base style. The lambda captures the style itself, which then fetches the arrow without
        // an option or widget on first draw.
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The widget may be gone by the time the arrow is drawn; the arrow does not depend on it.
        return QIcon(new LaterIcon([this, icon] { return QProxyStyle::standardIcon(icon, nullptr, nullptr); }));
    }
};

}  // namespace

// The new style is returned to the caller, who must own or install it.
QStyle* NewProgramStyle() { return new ProgramStyle; }
