// The sync folder in the running program, with 10,000 contacts: the first mirror,
// a pass with nothing to do (the files' states remembered, and after a start,
// when every card is read once), 10,000 cards changed at once by a sync tool,
// taken in as one step, and the last pass as the window closes. The
// "longest_wait" counter is the longest the event loop waited for a slice of the
// pass: how long the window could not answer.
#include "app/foldersync.h"
#include "app/pelmoraapp.h"
#include "model/pelmoradoc.h"
#include "platform/profilestore.h"

#include "model_contacts.h"
#include "qtbenchmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kContacts = 10000;

// The program on kContacts contacts, kept in step with a folder of their cards.
struct Running {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("vdir"));
    CPelmoraApp app;

    Running()
    {
        QDir().mkpath(folder);
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        ProfileStore::Current().WriteProfileString(QStringLiteral("Sync Folders"),
                                                   QFileInfo(dir.filePath(QStringLiteral("Pelmora.dat"))).absoluteFilePath(),
                                                   folder);
        StartOptions options;
        options.location = StartOptions::DataLocation::Directory;
        options.dataDirectory = dir.path();
        QFile(dir.filePath(QStringLiteral("Pelmora.dat"))).open(QIODevice::WriteOnly);
        if (!app.InitWithOptions(options) || !app.GetFolderSync())
            std::abort();
        benchdata::ContactMaker maker;
        std::vector<CPerson> contacts(kContacts);
        for (CPerson& person : contacts)
            person = maker.Make();
        app.Document()->ImportContacts(std::move(contacts), {}, QStringLiteral("contacts.csv"));
    }
    FolderSync& Sync() const { return *app.GetFolderSync(); }
    std::size_t Cards() const { return QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files).size(); }

    // Runs the pending pass through the event loop, as the window does; returns
    // the longest wait of the loop between two turns, in milliseconds.
    double RunPassInTheLoop() const
    {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        while (Sync().IsPending()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        }
        return static_cast<double>(longest) / 1e6;
    }
};

void BM_FirstMirror(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto running = std::make_unique<Running>();
        state.ResumeTiming();
        state.counters["longest_wait_ms"] = running->RunPassInTheLoop();
        state.PauseTiming();
        if (running->Cards() != kContacts)
            state.SkipWithError("not every contact has its card");
        running.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_FirstMirror)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PassWithNothingToDo(benchmark::State& state)
{
    Running running;
    running.Sync().ReconcileNow();
    for (auto _ : state)
        running.Sync().ReconcileNow();
    if (running.Cards() != kContacts)
        state.SkipWithError("not every contact has its card");
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_PassWithNothingToDo)->Unit(benchmark::kMillisecond)->UseRealTime();

// After a start nothing of the folder is known: every card is read and hashed once.
void BM_FirstPassAfterAStart(benchmark::State& state)
{
    Running running;
    running.Sync().ReconcileNow();
    CPelmoraDoc& doc = *running.app.Document();
    for (auto _ : state) {
        state.PauseTiming();
        FolderSync fresh(doc, running.folder);
        state.ResumeTiming();
        fresh.ReconcileNow();
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_FirstPassAfterAStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sync tool changed every card (each a new display name), as it writes: a
// temporary file renamed over the card.
void ChangeEveryCard(const QString& folder, int round)
{
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
        QFile file(folder + QLatin1Char('/') + name);
        file.open(QIODevice::ReadOnly);
        QByteArray card = file.readAll();
        file.close();
        // A new display name: a field every contact has.
        const qsizetype at = card.indexOf("\r\nFN:") + 5;
        card.replace(at, card.indexOf("\r\n", at) - at, "Round " + QByteArray::number(round) + " " + name.toUtf8());
        const QString temporary = folder + QStringLiteral("/.tool.tmp");
        QFile out(temporary);
        out.open(QIODevice::WriteOnly);
        out.write(card);
        out.close();
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file.fileName()).constData());
    }
}

bool OneStepOfAllChanges(CPelmoraDoc& doc, int stepsBefore)
{
    return doc.UndoStack().count() == stepsBefore + 1
           && doc.UndoStack().undoText() == QStringLiteral("Synced: %1 changed").arg(kContacts);
}

// Through ReconcileNow (argument 0), or as the window meets it (1): the watcher
// tells, and the pass runs in slices between the loop's turns.
void BM_TenThousandCardsChangedAtOnce(benchmark::State& state)
{
    const bool inTheLoop = state.range(0) == 1;
    Running running;
    running.Sync().ReconcileNow();
    CPelmoraDoc& doc = *running.app.Document();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeEveryCard(running.folder, ++round);
        const int steps = doc.UndoStack().count();
        // The watcher's news, after its quiet time.
        while (inTheLoop && !running.Sync().IsPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        state.ResumeTiming();
        if (inTheLoop)
            state.counters["longest_wait_ms"] = running.RunPassInTheLoop();
        else
            running.Sync().ReconcileNow();
        state.PauseTiming();
        if (!OneStepOfAllChanges(doc, steps))
            state.SkipWithError(("not one step: " + doc.UndoStack().undoText()).toStdString().c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_TenThousandCardsChangedAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The last pass as the window closes (FinishPending, before the last save): after
// one edit among kContacts mirrored contacts (argument 0), and when the first
// mirror of them all is still to do (1); without a limit, and within the
// program's own (kFinalPassBudget). "cards" counts the cards in the folder
// afterwards, "finished" whether the pass came to its end.
void BM_LastPassAtClose(benchmark::State& state)
{
    const bool firstMirror = state.range(0) == 1;
    const std::chrono::milliseconds budget =
        state.range(1) == 1 ? CPelmoraApp::kFinalPassBudget : std::chrono::milliseconds(std::chrono::hours(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto running = std::make_unique<Running>();
        if (!firstMirror) {
            running->Sync().ReconcileNow();
            CPelmoraDoc& doc = *running->app.Document();
            CPerson edited = doc.m_arrPersons[kContacts / 2];
            edited.SetField(CPerson::Notes, "edited a moment before closing");
            doc.ReplaceContact(kContacts / 2, edited);
        }
        state.ResumeTiming();
        const bool finished = running->Sync().FinishPending(budget);
        state.PauseTiming();
        state.counters["finished"] = finished ? 1 : 0;
        state.counters["cards"] = static_cast<double>(running->Cards());
        running.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LastPassAtClose)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"first_mirror", "bounded"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) { return benchdata::RunQtBenchmarks(argc, argv); }
