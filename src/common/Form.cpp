/*
 * Gives every window the same key handling, placement, button tooltips and transfer guarding,
 * built on a key preview that sees keys before the focused control. The key preview sends F1 to
 * the help hook and every other key to FormKeyDown, which a form may override. Showing a window
 * installs the preview, puts the window back on its first show, and hands the transfer log this
 * window's title; hiding it undoes these steps and stores the place. TransferScope and TransferRun
 * set transferRunning_, and Escape, closeEvent and reject all read that flag, so the window cannot
 * close while a transfer runs.
 */
#include "common/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QSettings>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Keypreview.h"
#include "common/appstate.h"
#include "common/files.h"
#include "common/options.h"
#include "common/prompts.h"
#include "common/text.h"
#include "link/exchange.h"
#include "link/registererrors.h"
#include "link/registerlink.h"
#include "link/transferlog.h"

// Returning true consumes the key, so F1 reaches the focused control only when no help hook has
// been set.
TForm::TForm(Services& services, QWidget* parent)
    : QDialog(parent), s_(services), keys_(new KeyPreview(this, [this](int key) {
          // F1 opens the guide at this window's section, in every window.
          if (key == Qt::Key_F1 && HelpHook()) {
              HelpHook()(objectName());
              return true;
          }
          return FormKeyDown(key);
      })) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// A function-local static, so one hook serves every form; it is empty until the program assigns
// it, and an empty hook tests false above.
std::function<void(const QString&)>& TForm::HelpHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

bool TForm::FormKeyDown(int key) {
    if (key == Qt::Key_Escape) {
        // Escape is consumed even while a transfer runs, so it never reaches the focused control;
        // the window just stays open.
        if (!transferRunning_) close();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterButton_) {
        // A focused push button takes Enter as its own press; otherwise the Enter button is
        // clicked, even when focus is in a line edit.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : enterButton_)->click();
        return true;
    }
    return false;
}

void TForm::showEvent(QShowEvent* event) {
    keys_->Install();
    QDialog::showEvent(event);
    // Restored only on the first show: the window is reused, and later shows keep wherever it was
    // left.
    if (!placed_) {
        placed_ = true;
        RestoreWindowPlace(this);
    }
    // Runs after the base show and the restore, so the buttons are measured at the window's
    // current size.
    TipCutCaptions(this);
    // What the window sends outside a transfer run is logged as the window's.
    if (TransferLog* log = s_.link.Log()) {
        // The previous context is kept so that hideEvent can hand it back.
        outerContext_ = log->Context();
        log->SetContext(windowTitle());
    }
    FormShow();
}

void TForm::hideEvent(QHideEvent* event) {
    keys_->Remove();
    // Hands back the context only while the log still names this window, so a context set by a
    // later window is not overwritten.
    if (TransferLog* log = s_.link.Log(); log && log->Context() == windowTitle()) log->SetContext(outerContext_);
    SaveWindowPlace(this);
    QDialog::hideEvent(event);
}

namespace {
// For example, a window named "FormGoods" is stored under "Okna/FormGoods".
QString PlaceKey(const QWidget* window) { return QStringLiteral("Okna/") + window->objectName(); }
}  // namespace

void RestoreWindowPlace(QWidget* window) {
    // Unnamed windows are never restored; SaveWindowPlace skips them too.
    if (window->objectName().isEmpty()) return;
    const QByteArray kept = UserSettings()->value(PlaceKey(window)).toByteArray();
    // With nothing stored, or geometry that Qt rejects, the window keeps its default place.
    if (kept.isEmpty() || !window->restoreGeometry(kept)) return;
    // A screen that became smaller, or is gone, does not take the window with it.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    if (room.contains(frame)) return;
    // Only the client size can be set, so the frame's extra width and height are taken off the
    // room first; the resize then fits the whole frame.
    if (frame.width() > room.width() || frame.height() > room.height()) {
        const QSize border = frame.size() - window->size();
        window->resize(window->size().boundedTo(room.size() - border));
        frame = window->frameGeometry();
    }
    // Clamps each edge into the room. For example, a room from 0 to 1919 and an 800-wide frame at
    // x=1500 give an upper bound of 1120, so the window moves to 1120. The qMax keeps the bound
    // valid when the frame is still wider than the room.
    window->move(qBound(room.left(), frame.left(), qMax(room.left(), room.right() - frame.width() + 1)),
                 qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - frame.height() + 1)));
}

void SaveWindowPlace(const QWidget* window) {
    if (window->objectName().isEmpty()) return;
    UserSettings()->setValue(PlaceKey(window), window->saveGeometry());
}

void TipCutCaptions(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // Skips buttons that already have a tooltip, buttons without text, and check boxes.
        if (!b->toolTip().isEmpty() || b->text().isEmpty() || qobject_cast<QCheckBox*>(b)) continue;
        // The '&' mnemonic markers do not appear in the caption, so they are not measured.
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        int widest = 0;
        // A multi-line caption fits only if its widest line fits.
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, b->fontMetrics().horizontalAdvance(line.trimmed()));
        int room = b->width() - 12;  // the frame and its margins
        // An icon takes its own width plus 4 pixels of spacing from the caption's room.
        if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
        // simplified() joins the lines of a multi-line caption into one tooltip line.
        if (widest > room) b->setToolTip(text.simplified());
    }
}

QLabel* TForm::Caption(const QString& text, QWidget* field, const char* name) {
    auto* label = new QLabel(text, this);
    if (name) label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    // For example, "&Nazwa:" gives the accessible name "Nazwa".
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    return label;
}

QLabel* TForm::HeadingLabel(const QString& text) {
    auto* label = new QLabel(text, this);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* TForm::Marker(const QString& text, const char* name) {
    auto* label = new QLabel(text, this);
    if (name) label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: red"));
    QSizePolicy p = label->sizePolicy();
    // Keeps the marker's room in the layout while it is hidden.
    p.setRetainSizeWhenHidden(true);
    label->setSizePolicy(p);
    label->hide();
    return label;
}

void TForm::StorableText(QLineEdit* field) {
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        const char32_t refused = FirstOutsideCp1250(text);
        // A zero result means every character fits, and the text is left as typed.
        if (!refused) return;
        const QString kept = OnlyCp1250(text);
        // The cursor moves back by as many units as the text lost, and never goes below 0.
        const int cursor = field->cursorPosition() - int(text.size() - kept.size());
        field->setText(kept);
        field->setCursorPosition(qMax(0, cursor));
        // Only the first refused character is named, even when several were removed.
        s_.prompts.Message(QStringLiteral("Znak „") + QString::fromUcs4(&refused, 1) +
                           QStringLiteral("” nie może być zapisany w bazie kasy."));
    });
}

void TForm::closeEvent(QCloseEvent* event) {
    if (transferRunning_) event->ignore();  // the transfer ends first
    else QDialog::closeEvent(event);
}

void TForm::reject() {
    // Escape and the dialog's own close paths are ignored while a transfer runs.
    if (!transferRunning_) QDialog::reject();
}

TForm::TransferScope::TransferScope(TForm* form, QWidget* cancel) : form_(form) {
    // A nested scope leaves started_ false, so it disables nothing and its destructor does
    // nothing.
    if (form_->transferRunning_) return;
    started_ = true;
    form_->transferRunning_ = true;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
        // Widgets that were already disabled are not recorded, so they stay disabled when the
        // transfer ends.
        if (!w->isEnabled() || w->isWindow()) continue;
        // The cancel control, the widgets that hold it and what it holds stay usable.
        if (cancel && (w == cancel || w->isAncestorOf(cancel) || cancel->isAncestorOf(w))) continue;
        bool holdsEnabled = false;
        // A widget under one already recorded is greyed through that ancestor, so only the
        // ancestor is recorded and enabled again later.
        for (QWidget* d : disabled_) holdsEnabled = holdsEnabled || d->isAncestorOf(w);
        if (holdsEnabled) continue;
        disabled_ << w;
    }
    // The widgets are collected first and disabled afterwards; the destructor enables exactly
    // these.
    for (QWidget* w : disabled_) w->setEnabled(false);
    // The log names the register of kasy.ini the program works with.
    const AppState& app = form_->s_.app;
    // The register's name is added only while its port is the one the link uses, for example
    // "Towary (Kasa 1)".
    const bool named = !app.registerName.isEmpty() && app.registerPort == form_->s_.link.Port();
    form_->s_.link.BeginRun(form_->windowTitle() + (named ? QStringLiteral(" (") + app.registerName + QLatin1Char(')') : QString()));
}

TForm::TransferScope::~TransferScope() {
    if (!started_) return;
    for (QWidget* w : disabled_) w->setEnabled(true);
    form_->transferRunning_ = false;
    form_->s_.link.EndRun();
    // Emitted after the flag is cleared and the run has ended, so handlers can start a new
    // transfer.
    emit form_->TransferEnded();
}

TForm::TransferRun::TransferRun(TForm* form, QWidget* cancel, QWidget* panel)
    : scope_(form, cancel), form_(form), panel_(panel), pacer_(form->s_.clock) {
    // When another run is already going, this one touches neither the cancel flag nor the panel.
    if (!scope_) return;
    // Cleared at the start, so a cancel left over from an earlier run does not stop this one.
    form_->s_.link.ClearCancel();
    if (panel_) form_->ShowOver(panel_);
}

TForm::TransferRun::~TransferRun() {
    if (!scope_) return;
    Done();
    form_->s_.link.ClearCancel();
}

void TForm::TransferRun::Progress(const std::function<void()>& show, bool last) {
    if (!pacer_.Due(last)) return;
    if (show) show();
    // Lets queued events through, so a press of the cancel control is handled between steps.
    QApplication::processEvents();
}

void TForm::TransferRun::ShowPanel(QWidget* panel) {
    panel_ = panel;
    form_->ShowOver(panel_);
}

void TForm::TransferRun::Done() {
    if (panel_) panel_->hide();
}

QLabel* TForm::StatusLine() {
    // Created on first use and appended to the end of the window's layout; without a layout it is
    // created but not placed.
    if (!status_) {
        status_ = Named(new QLabel(this), "LabelStatus");
        status_->setAccessibleName(QStringLiteral("Stan"));
        status_->setStyleSheet(QStringLiteral("color: #1F5F1F"));
        if (layout()) layout()->addWidget(status_);
    }
    return status_;
}

bool TForm::TellOutcome(const Answer& a, const QString& accepted, const QString& check) {
    QLabel* status = StatusLine();
    // Cleared first, so a success message does not stay on screen after a failure.
    status->clear();
    if (a.Accepted()) {
        status->setText(accepted);
        status->setAccessibleDescription(accepted);
        return true;
    }
    // The waiting reader has shown a refusal itself.
    if (a.kind == AnswerKind::Refused && a.told) return false;
    const QString message = AnswerMessage(a, s_.link, check);
    // An empty message shows no box.
    if (!message.isEmpty()) s_.prompts.Message(message);
    return false;
}

QHBoxLayout* TForm::ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

QFrame* TForm::WaitPanel(const char* name, const QString& text) {
    auto* panel = Named(new QFrame(this), name);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(text, panel), 0, Qt::AlignCenter);
    // A fixed 200×60 box, which ShowOver centres.
    panel->setFixedSize(200, 60);
    panel->hide();
    return panel;
}

void TForm::ShowOver(QWidget* panel) {
    // A panel shown during a transfer reports on it: its labels and bars are not
    // greyed with the rest of the window (the transfer's end enables them anyway).
    panel->setEnabled(true);
    // Children are enabled one by one, because a child disabled on its own stays disabled under an
    // enabled parent.
    for (QWidget* w : panel->findChildren<QWidget*>()) w->setEnabled(true);
    // For example, a 600-pixel-wide window puts the panel at x = (600 − 200) / 2 = 200.
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    panel->raise();
    panel->show();
    // Painted at once, because the event loop may not run again before the transfer's next step.
    panel->repaint();
}

