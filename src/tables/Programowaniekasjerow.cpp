/*
 * Extends the shared table editor for cashiers with a password, a row of right check boxes and a
 * side panel. The panel shows the selected row's rights and password as read from the image, with
 * the password hidden until the button asks for it. BuildRecord turns the form into a cashier
 * record, keeping cashier 1's password from the image. ShowRecord fills the password and rights
 * back from a slot. Cashier 1 can be neither deleted nor given a password here.
 */
#include "tables/Programowaniekasjerow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/prompts.h"
#include "common/text.h"

namespace {
// The number message names the range 1-10, and the grid shows ten rows at once.
const TableEditorDescription& Description() {
    static const TableEditorDescription d{
        .table = kCashierTable,
        .className = "TProgramowanieKasjerow",
        .caption = QStringLiteral("Edycja bazy kasjerów"),
        .heading = QStringLiteral("Edycja bazy kasjerów PC"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa kasjera")},
        .visibleRows = 10,
        .numberCaption = QStringLiteral("Numer kasjera"),
        .numberMarkerName = "Label6",
        .numberMarker = QStringLiteral(" Wprowadź numer!"),
        .numberMessage = QStringLiteral("Wartość pola 'Numer kasjera' powinna zawierać się w przedziale 1-10"),
        .nameCaption = QStringLiteral("Nazwa kasjera"),
        .nameMarkerName = "Label5",
        .nameMarker = QStringLiteral(" Wprowadź nazwę!"),
        .blankNameMessage = QStringLiteral("Nazwa kasjera nie może składać się z samych znaków spacji!"),
        .deleteCaption = QStringLiteral("Usuń kasjera z bazy"),
        .sendButton = "Button5",
        .confirmBox = "CheckBox9",
        .confirmCaption = QStringLiteral("Potwierdzaj wprowadzanie kasjerów z klawiatury kasy"),
        // The register's answer is read and let go.
        .sendReading = Exchange{false, true, AckStyle::Plain, 0, -1, {}},
    };
    return d;
}

// The one button's caption flips between these two as the password is shown and hidden.
const QString kShow = QStringLiteral("Pokaż hasło kasjera");
const QString kHide = QStringLiteral("Ukryj hasło kasjera");
}  // namespace

TProgramowanieKasjerow::TProgramowanieKasjerow(Services& services, QWidget* parent)
    : TTableEditor(services, Description(), parent) {
    MaskEdit1 = Named(new QLineEdit(this), "MaskEdit1");
    MaskEdit1->setMaxLength(4);
    // Up to four characters, each a digit or a space; BuildRecord trims the text and then checks
    // that what is left parses as an integer.
    MaskEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,4}")), MaskEdit1));
    MaskEdit1->installEventFilter(this);
    Label8 = Marker(QStringLiteral(" Wprowadź hasło!"), "Label8");
    AddRow(QStringLiteral("Hasło dostępu"), MaskEdit1, Label8);
    const QStringList names = CashierRightNames();
    for (int i = 0; i < names.size(); ++i) {
        // Boxes are named CheckBox1 onward in right order, and each box's index is the right's
        // index in the record.
        auto* box = Named(new QCheckBox(names[i], this), QByteArray("CheckBox" + QByteArray::number(i + 1)).constData());
        Rights.append(box);
        AddWide(box);
    }

    Panel2 = Named(new QGroupBox(QStringLiteral("Uprawnienia kasjera:"), this), "Panel2");
    auto* panel = new QGridLayout(Panel2);
    for (int i = 0; i < names.size(); ++i) {
        panel->addWidget(new QLabel(names[i] + QLatin1Char(':'), Panel2), i, 0);
        auto* shown = new QLabel(QStringLiteral("TAK"), Panel2);
        shown->setObjectName(QStringLiteral("Right%1").arg(i + 1));
        QSizePolicy p = shown->sizePolicy();
        // Hidden right labels keep their space, so the grid does not shift as rights show and
        // hide.
        p.setRetainSizeWhenHidden(true);
        shown->setSizePolicy(p);
        shown->hide();
        RightShown.append(shown);
        panel->addWidget(shown, i, 1);
    }
    panel->addWidget(new QLabel(QStringLiteral("Hasło:"), Panel2), int(names.size()), 0);
    PasswordShown = Named(new QLabel(Panel2), "PasswordShown");
    PasswordShown->hide();
    panel->addWidget(PasswordShown, int(names.size()), 1);
    Button4 = Named(new QPushButton(kShow, Panel2), "Button4");
    panel->addWidget(Button4, int(names.size()) + 1, 0, 1, 2);
    SideColumn()->addWidget(Panel2);
    SideColumn()->addStretch();

    // Leaving the number field greys out the password when the number is 1.
    connect(NumberEdit, &QLineEdit::editingFinished, this, &TProgramowanieKasjerow::Edit1Exit);
    // Each new selection in the grid refreshes the side panel.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TProgramowanieKasjerow::StringGrid1Click);
    connect(Button4, &QPushButton::clicked, this, &TProgramowanieKasjerow::Button4Click);
}

bool TProgramowanieKasjerow::eventFilter(QObject* watched, QEvent* event) {
    // A click in the password selects all of it, so a new one replaces the old.
    if (watched == MaskEdit1 && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, MaskEdit1, &QLineEdit::selectAll);
    // The event is never swallowed here; the base filter decides.
    return TTableEditor::eventFilter(watched, event);
}

void TProgramowanieKasjerow::Edit1Exit() {
    // The manager's password is set on the register itself, never from here.
    const bool manager = NumberEdit->text() == QLatin1String("1");
    // Only the exact text "1" counts, and any other text enables the field again.
    MaskEdit1->setEnabled(!manager);
    MaskEdit1->setStyleSheet(manager ? QStringLiteral("background: lightgray") : QString());
}

void TProgramowanieKasjerow::StringGrid1Click() {
    // The password is hidden again on each selection, so one shown for a row does not stay up for
    // the next.
    Button4->setText(kShow);
    PasswordShown->hide();
    const int n = SelectedNumber();
    // No selection, or a number outside the table's area, clears the shown password and leaves the
    // right labels as they were.
    if (n < 1 || !kCashierTable.area.Holds(n)) {
        PasswordShown->clear();
        return;
    }
    const CashierRecord c = CashierRecord::Decode(kCashierTable.Slot(s_.image, n));
    const QString password = FromCp1250(c.password);
    // An empty password shows as "Brak".
    PasswordShown->setText(password.isEmpty() ? QStringLiteral("Brak") : password);
    // A right's "TAK" label shows only where the record's byte for that right is nonzero.
    for (int i = 0; i < RightShown.size(); ++i) RightShown[i]->setVisible(c.rights[size_t(i)] != 0);
}

void TProgramowanieKasjerow::Button4Click() {
    const bool show = !PasswordShown->isVisible();
    PasswordShown->setVisible(show);
    Button4->setText(show ? kHide : kShow);
}

std::optional<QByteArray> TProgramowanieKasjerow::BuildRecord(uint8_t number, const QString& name) {
    CashierRecord c;
    c.number = number;
    c.name = name;
    if (number == 1) {
        // Cashier 1's password field is disabled: a replaced manager keeps the
        // password the image holds.
        c.password = CashierRecord::Decode(kCashierTable.Slot(s_.image, 1)).password;
    } else {
        const QString password = MaskEdit1->text().trimmed();
        // An empty password is allowed; anything else must parse as an integer, or the record is
        // refused with a message.
        if (!password.isEmpty() && !ParseInteger(password)) {
            s_.prompts.Message(QStringLiteral("Błędne hasło!"));
            return std::nullopt;
        }
        // Encoded to CP1250 and cut to four bytes; for example, " 42 " is trimmed and stored as
        // "42".
        c.password = ToCp1250(password).left(4);
    }
    // Each checked box sets its right to 1, and each clear one sets it to 0.
    for (int i = 0; i < Rights.size(); ++i) c.rights[size_t(i)] = Rights[i]->isChecked() ? 1 : 0;
    return c.Encode();
}

void TProgramowanieKasjerow::ClearAfterAdd() { MaskEdit1->clear(); }

bool TProgramowanieKasjerow::MayDelete(int number) {
    // Cashier 1 can never be deleted; the user is told why.
    if (number != 1) return true;
    s_.prompts.Message(QStringLiteral("Nie można usunąć kasjera nr 1"));
    return false;
}

void TProgramowanieKasjerow::ShowRecord(const QByteArray& slot) {
    const CashierRecord r = CashierRecord::Decode(slot);
    MaskEdit1->setText(QString::fromLatin1(r.password));
    // Stops at the shorter of the boxes and the record's rights, so neither is read past its end.
    for (int i = 0; i < Rights.size() && i < int(r.rights.size()); ++i) Rights[i]->setChecked(r.rights[size_t(i)] != 0);
}
