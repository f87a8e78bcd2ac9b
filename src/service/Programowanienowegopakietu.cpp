/*
 * A window that runs the new-package bench steps against a register, with one tick box and one
 * state label per step in BenchStepOrder. Start runs the ticked steps in order through
 * RunBenchStep, and they share one BenchRun that carries the information record and the goods
 * table from step to step. Before the first step that writes, the technician is asked once to
 * confirm everything the remaining steps will write. results_ mirrors the labels through Show and,
 * together with ranAt_ and bench_.info, feeds the printed record. Anuluj only raises the link's
 * cancel request, which the loop checks between steps and the steps act on within them.
 */
#include "service/Programowanienowegopakietu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/prompts.h"
#include "link/registerlink.h"
#include "printing/Printer.h"
#include "printing/goodslist.h"

TProgramowanieNowegoPakietu::TProgramowanieNowegoPakietu(Services& services, QWidget* parent)
    : TForm(services, parent) {
    setObjectName(QStringLiteral("TProgramowanieNowegoPakietu"));
    setWindowTitle(QStringLiteral("Programowanie nowego pakietu"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Kroki (baza serwisowa)"), this);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    // Row i, Steps[i], States[i] and results_[i] all stand for order[i]; the code relies on these
    // parallel lists sharing indexes.
    const QList<BenchStep> order = BenchStepOrder();
    for (int i = 0; i < order.size(); ++i) {
        auto* tick = new QCheckBox(QStringLiteral("%1. %2").arg(i + 1).arg(BenchStepCaption(order[i])), box);
        tick->setObjectName(QStringLiteral("CheckBoxKrok%1").arg(i + 1));
        tick->setChecked(true);
        auto* state = new QLabel(box);
        state->setObjectName(QStringLiteral("LabelStan%1").arg(i + 1));
        state->setWordWrap(true);
        state->setMinimumWidth(520);
        state->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        grid->addWidget(tick, i, 0);
        grid->addWidget(state, i, 1);
        Steps << tick;
        States << state;
        results_ << StepResult{};
    }
    outer->addWidget(box, 1);
    CheckBoxKontynuuj = Named(new QCheckBox(QStringLiteral("Kontynuuj po błędzie"), this), "CheckBoxKontynuuj");
    outer->addWidget(CheckBoxKontynuuj);
    LabelWynik = Named(new QLabel(this), "LabelWynik");
    LabelWynik->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    outer->addWidget(LabelWynik);
    ButtonStart = Named(new QPushButton(QStringLiteral("&Start"), this), "ButtonStart");
    ButtonAnuluj = Named(new QPushButton(QStringLiteral("Anuluj"), this), "ButtonAnuluj");
    ButtonDrukuj = Named(new QPushButton(QStringLiteral("&Drukuj protokół"), this), "ButtonDrukuj");
    ButtonZamknij = Named(new QPushButton(QStringLiteral("&Zamknij"), this), "ButtonZamknij");
    outer->addLayout(ButtonRow({ButtonStart, ButtonAnuluj, ButtonDrukuj, ButtonZamknij}));
    ButtonAnuluj->setEnabled(false);  // only while a run goes
    ButtonDrukuj->setEnabled(false);  // once something ran
    // Paints each row from its initial result before any run.
    for (int i = 0; i < States.size(); ++i) Show(i, results_[i]);

    connect(ButtonStart, &QPushButton::clicked, this, &TProgramowanieNowegoPakietu::ButtonStartClick);
    // Only the request is set here: the running loop and the steps see it and stop themselves.
    connect(ButtonAnuluj, &QPushButton::clicked, this, [this] { s_.link.RequestCancel(); });
    connect(ButtonDrukuj, &QPushButton::clicked, this, &TProgramowanieNowegoPakietu::ButtonDrukujClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QWidget::close);
    resize(860, 480);
}

void TProgramowanieNowegoPakietu::Show(int i, const StepResult& r) {
    // The stored result is updated together with the label, so the tally and the printed record
    // always match what the window shows.
    results_[i] = r;
    const QString text = StepStateText(r);
    States[i]->setText(text);
    // The accessible name joins the caption and the state, so a screen reader announces both.
    States[i]->setAccessibleName(Steps[i]->text() + QStringLiteral(": ") + text);
    // Green for passed, red for failed or cancelled; an empty colour clears the style sheet back
    // to default.
    const char* colour = r.state == StepState::Passed                                        ? "#006400"
                         : r.state == StepState::Failed || r.state == StepState::Cancelled ? "#b00000"
                                                                                           : "";
    States[i]->setStyleSheet(*colour ? QStringLiteral("color: %1").arg(QLatin1String(colour)) : QString());
}

void TProgramowanieNowegoPakietu::ButtonStartClick() {
    // A Start pressed while a transfer is already running is ignored.
    if (TransferRunning()) return;
    QList<int> ticked;
    for (int i = 0; i < Steps.size(); ++i)
        if (Steps[i]->isChecked()) ticked << i;
    // With nothing ticked, nothing runs and the previous results stay shown.
    if (ticked.isEmpty()) return;
    TransferRun run(this, ButtonAnuluj);
    // When the transfer cannot begin, the window stays unchanged.
    if (!run) return;
    const QList<BenchStep> order = BenchStepOrder();
    ButtonAnuluj->setEnabled(true);
    // Resetting drops the information record and goods table of an earlier run, so no step reuses
    // stale register data.
    bench_ = BenchRun{};
    // Within a step too (the goods records), so "Anuluj" answers at once.
    bench_.tick = [&run] { run.Progress(); };
    // The start time goes into the printed record.
    ranAt_ = s_.clock.Now();
    // Unticked steps read "nie zaznaczono", and ticked ones go back to their initial result before
    // the loop starts.
    for (int i = 0; i < Steps.size(); ++i)
        Show(i, ticked.contains(i) ? StepResult{} : StepResult{StepState::NotRun, QStringLiteral("nie zaznaczono")});
    bool stopped = false, asked = false, declined = false;
    // Once a cancel is requested, every remaining ticked step is marked cancelled; after a
    // stopping failure or a refused confirmation, they are marked not run.
    for (int i : ticked) {
        if (s_.link.CancelRequested()) {
            Show(i, {StepState::Cancelled, {}});
            continue;
        }
        if (stopped || declined) {
            Show(i, {StepState::NotRun, declined ? QStringLiteral("nie potwierdzono") : QString()});
            continue;
        }
        // BenchWrites returns nothing for Port and Memory, so with Port, Memory and Vat ticked the
        // question comes only at Vat, after the two read-only tests have run.
        if (!asked && !BenchWrites({order[i]}, s_.image, {}, s_.clock.Now()).isEmpty()) {
            // Nothing is written before the technician has seen all the run
            // will write: the port and memory tests only read, and the rates
            // go into fiscal memory for good, so their count so far is shown.
            asked = true;
            // ticked is ascending, so rest holds this step and the ticked steps after it.
            QList<BenchStep> rest;
            for (int j : ticked)
                if (j >= i) rest << order[j];
            const bool fiscal = rest.contains(BenchStep::Vat);
            std::optional<RegisterInformation> info = bench_.info;
            // The rate-write count needs the information record; it is read here only when no
            // Memory step has filled bench_.info, and it is kept just for this question.
            if (fiscal && !info) info = ReadInformation(s_.link);
            const QString question = BenchQuestion(BenchWrites(rest, s_.image, info, s_.clock.Now()), fiscal);
            if (s_.prompts.Ask(question, PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes) {
                declined = true;
                Show(i, {StepState::NotRun, QStringLiteral("nie potwierdzono")});
                continue;
            }
        }
        Show(i, {StepState::Running, {}});
        run.Progress({}, true);  // paints the state and lets "Anuluj" be pressed
        const StepResult r = RunBenchStep(s_.link, s_.image, order[i], bench_);
        Show(i, r);
        run.Progress({}, true);
        // A failure stops the later steps unless "Kontynuuj po błędzie" is ticked; a cancelled
        // step is handled by the check at the top of the loop instead.
        if (r.state == StepState::Failed && !CheckBoxKontynuuj->isChecked()) stopped = true;
    }
    bench_.tick = nullptr;
    run.Done();
    ButtonAnuluj->setEnabled(false);
    ButtonDrukuj->setEnabled(true);
    // The tally covers every row; unticked rows are NotRun and count for nothing.
    const BenchTally t = TallyOf(results_);
    QString outcome = t.failed ? QStringLiteral("Kroków z błędem: %1").arg(t.failed)
                               : QStringLiteral("Wszystkie wykonane kroki zaliczone.");
    // Cancelled with 2 failures gives "Przerwano. Kroków z błędem: 2".
    if (t.cancelled) outcome = QStringLiteral("Przerwano.") + (t.failed ? QLatin1Char(' ') + outcome : QString());
    // A refusal replaces any other outcome, because the question comes before the first writing
    // step.
    if (declined) outcome = QStringLiteral("Nie potwierdzono: nic nie zapisano w kasie.");
    LabelWynik->setText(outcome);
}

QStringList TProgramowanieNowegoPakietu::RecordLines() const {
    // Built from the last run's start time, information record and per-step results.
    return ServiceRecordLines(ranAt_, bench_.info, results_);
}

void TProgramowanieNowegoPakietu::ButtonDrukujClick() {
    const QStringList lines = RecordLines();
    // The lines are copied into the layout callback, which lays them out for each page's metrics.
    PrintListPages(s_.prompts, ListFont::Regular, [lines](const PageMetrics& m) { return LayoutTextLines(lines, m); });
}
