#pragma once
// The whole program for the app benchmarks: a data file of its own in a
// temporary directory, settings in memory, and contacts in a list sorted by name
// (so that the rows are not in collection order).
#include "app/pelmoraapp.h"
#include "model/pelmoradoc.h"
#include "platform/profilestore.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include "model_contacts.h"

#include "qtbenchmain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace benchdata {

struct RunningProgram {
    QTemporaryDir dir;
    CPelmoraApp app;
    ContactMaker maker;

    explicit RunningProgram(int contacts)
    {
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        StartOptions options;
        options.location = StartOptions::DataLocation::Directory;
        options.dataDirectory = dir.path();
        if (!app.InitWithOptions(options))
            std::abort();
        app.Document()->ImportContacts(Make(contacts), {}, QStringLiteral("own.csv"));
        CContactListCtrl& list = app.GetView()->List();
        list.SortItems([&](std::uint32_t a, std::uint32_t b) {
            const auto& persons = app.Document()->m_arrPersons;
            return persons[a - 1].Field(CPerson::Name).compare(persons[b - 1].Field(CPerson::Name));
        });
    }

    std::vector<CPerson> Make(int count)
    {
        std::vector<CPerson> persons(static_cast<std::size_t>(count));
        for (CPerson& person : persons)
            person = maker.Make();
        return persons;
    }

    int RowCount() const { return app.GetView()->List().GetItemCount(); }

    // The last step taken back, timed, and done again untimed before the next
    // round; the list must have rowsAfter rows once it is taken back.
    void TimeUndo(benchmark::State& state, int rowsAfter)
    {
        CPelmoraDoc& doc = *app.Document();
        for (auto _ : state) {
            doc.OnUndo();
            state.PauseTiming();
            if (RowCount() != rowsAfter)
                state.SkipWithError("rows not following the undo");
            doc.OnRedo();
            state.ResumeTiming();
        }
    }
    // The last step taken back untimed, and done again, timed; the list must
    // have rowsAfter rows once it is done again.
    void TimeRedo(benchmark::State& state, int rowsAfter)
    {
        CPelmoraDoc& doc = *app.Document();
        for (auto _ : state) {
            state.PauseTiming();
            doc.OnUndo();
            state.ResumeTiming();
            doc.OnRedo();
            if (RowCount() != rowsAfter)
                state.SkipWithError("rows not following the redo");
        }
    }
};

} // namespace benchdata
