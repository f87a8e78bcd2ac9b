/*
 * Sets up the shared table editor for goods groups and supplies its group hooks. The static
 * description names the table, widgets, captions, messages and the send exchange. The hooks encode
 * a number and name into a group record, refuse to delete group 1 and turn the register's answer
 * to a send into a message.
 */
#include "tables/Programowaniegrup.h"

#include "common/prompts.h"
#include "link/exchange.h"
#include "link/frames.h"

namespace {
// Built once on the first call and returned by reference, so every editor instance shares the same
// description.
const TableEditorDescription& Description() {
    static const TableEditorDescription d{
        .table = kGroupTable,
        .className = "TProgramowanieGrupTowarowych",
        .caption = QStringLiteral("Edycja grup towarowych"),
        .heading = QStringLiteral("Edycja bazy grup towarowych PC"),
        .columns = {QStringLiteral("Numer"), QStringLiteral("Nazwa")},
        .numberList = true,
        .numberField = "ComboBox1",
        .numberCaption = QStringLiteral("Numer grupy towarowej"),
        .nameField = "Edit1",
        .nameCaption = QStringLiteral("Nazwa grupy towarowej"),
        .nameMarkerName = "Label4",
        .nameMarker = QStringLiteral("Wprowadź nazwę!"),
        .blankNameMessage = QStringLiteral("Nazwa grupy towarowej nie może składać się z samych znaków spacji!"),
        .duplicateMessage = QStringLiteral("Grupa towarowa o takiej nazwie już istnieje! Wybierz inną nazwę."),
        .duplicateFocusesName = false,
        .deleteCaption = QStringLiteral("Usuń grupę towarową"),
        .sendButton = "Button5",
        .confirmBox = "CheckBox2",
        .confirmCaption = QStringLiteral("Potwiedzenie z klawiatury kasy"),
        // The register is asked first to drop anything left on the line; a busy
        // register gets one more second.
        .flushBeforeSend = true,
        .sendReading = Exchange{false, true, AckStyle::Plain, 0, 1000, {}},
        .fillWithoutDatabase = true,
    };
    return d;
}
}  // namespace

TProgramowanieGrupTowarowych::TProgramowanieGrupTowarowych(Services& services, QWidget* parent)
    : TTableEditor(services, Description(), parent) {}

std::optional<QByteArray> TProgramowanieGrupTowarowych::BuildRecord(uint8_t number, const QString& name) {
    // Any number and name are encoded; this hook never refuses a record.
    return GroupRecord{number, name}.Encode();
}

bool TProgramowanieGrupTowarowych::MayDelete(int number) {
    // Group 1 is kept: the user is told and the delete is refused, while every other number may
    // go.
    if (number != 1) return true;
    s_.prompts.Message(QStringLiteral(" Nie można usunąć grupy towarowej nr  1"));
    return false;
}

void TProgramowanieGrupTowarowych::ShowSendAnswer(const Answer& a) {
    // Register error code 5 gets its own message about a name already in the register's goods
    // base; other refusals get the link's explanation.
    if (a.ack == AckRegisterError && a.errorCode == 5)
        s_.prompts.Message(QStringLiteral("Nazwa grupy towarowej już występuje w bazie towarowej kasy."));
    else if (!a.Accepted()) {
        // Why, in the link's words: the register's refusal, or its silence.
        const QString why = AnswerMessage(a, s_.link);
        // An empty explanation shows nothing at all, not even the failure line.
        if (!why.isEmpty())
            s_.prompts.Message(QStringLiteral("Błąd! Kasa nie potwierdziła zapisu grupy towarowej!") + QLatin1Char('\n') +
                               why);
    } else
        s_.prompts.Message(QStringLiteral("Grupę towarową zapisano w kasie"));
}
