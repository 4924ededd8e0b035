// Finding as you type on 100,000 contacts: each change of the search text,
// from the full list to the filtered one, including the rows put into the list
// (and, apart, the first page of them painted); a further character of the same
// query; clearing the text again; and the bytes the search index holds per contact.

#include "app/findbox.h"
#include "contactview.h"
#include "model/contactindex.h"
#include "model_contacts.h"
#include "platform/profilestore.h"
#include "qtbenchmain.h"
#include "view/contactfilter.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kContacts = 100000;

// The contact view on a document of generated contacts, one page high.
struct BenchView : benchdata::ShownContactView {
    QImage canvas;

    explicit BenchView(std::size_t contacts) : ShownContactView(benchdata::ContactMaker().Make(contacts))
    {
        canvas = QImage(view->List().viewport()->size(), QImage::Format_RGB32);
        // The index is built on the first search, as in the program.
        view->SetSearchText(QStringLiteral("x"));
        view->SetSearchText(QString());
    }

    // The rows of the list follow the text; the list repaints later, from the event loop.
    void Search(const QString& text) { view->SetSearchText(text); }
    void Paint() { view->List().viewport()->render(&canvas); }
};

// Made on first use and destroyed in main, while the application object still
// exists: widgets must not outlive it.
std::unique_ptr<BenchView> g_view;

BenchView& View()
{
    if (!g_view)
        g_view = std::make_unique<BenchView>(kContacts);
    return *g_view;
}

// From no search text to text: the filter, the rows and one painted page.
void BM_Filter(benchmark::State& state, const char* text)
{
    BenchView& bench = View();
    const QString query = QString::fromUtf8(text);
    for (auto _ : state) {
        bench.Search(query);
        state.PauseTiming();
        bench.Search(QString());
        state.ResumeTiming();
    }
    bench.Search(query);
    state.counters["shown"] = bench.view->Filter().ShownCount();
    bench.Search(QString());
}
BENCHMARK_CAPTURE(BM_Filter, one_char, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, three_chars, "ber")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, two_words, "ma ro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, phone_digits, "02 55")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Filter, no_match, "qqqqzz")->Unit(benchmark::kMillisecond);

// The first page of a filtered list painted, as the event loop does after a change.
void BM_PaintFilteredPage(benchmark::State& state)
{
    BenchView& bench = View();
    bench.Search(QStringLiteral("a"));
    for (auto _ : state)
        bench.Paint();
    bench.Search(QString());
}
BENCHMARK(BM_PaintFilteredPage)->Unit(benchmark::kMillisecond);

// A further character of the same query, typed after the previous one.
void BM_TypeFurther(benchmark::State& state, const char* before, const char* after)
{
    BenchView& bench = View();
    const QString first = QString::fromUtf8(before);
    const QString second = QString::fromUtf8(after);
    for (auto _ : state) {
        state.PauseTiming();
        bench.Search(first);
        state.ResumeTiming();
        bench.Search(second);
    }
    state.counters["shown"] = bench.view->Filter().ShownCount();
    bench.Search(QString());
}
BENCHMARK_CAPTURE(BM_TypeFurther, a_to_ar, "a", "ar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeFurther, ber_to_bert, "ber", "bert")->Unit(benchmark::kMillisecond);

// The first search after a contact was added (New, Import): the index takes the
// new contact alone, not the whole collection again.
void BM_FilterAfterNewContact(benchmark::State& state)
{
    BenchView& bench = View();
    benchdata::ContactMaker maker(99);
    for (auto _ : state) {
        state.PauseTiming();
        bench.Search(QString());
        bench.doc.m_arrPersons.push_back(maker.Make());
        bench.doc.UpdateAllViews(nullptr);
        state.ResumeTiming();
        bench.Search(QStringLiteral("ber"));
    }
    bench.Search(QString());
}
BENCHMARK(BM_FilterAfterNewContact)->Unit(benchmark::kMillisecond);

// From a filtered list back to every contact, in the current order.
void BM_Clear(benchmark::State& state)
{
    BenchView& bench = View();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Search(QStringLiteral("ber"));
        state.ResumeTiming();
        bench.Search(QString());
    }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

// A pasted megabyte of text: one word that no contact holds.
void BM_PasteMegabyte(benchmark::State& state)
{
    BenchView& bench = View();
    const QString pasted = QString(1 << 20, QLatin1Char('k'));
    for (auto _ : state) {
        bench.Search(pasted);
        state.PauseTiming();
        bench.Search(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteMegabyte)->Unit(benchmark::kMillisecond);

// The same pasted into the find box, which keeps its first characters and searches.
void BM_PasteIntoFindBox(benchmark::State& state)
{
    BenchView& bench = View();
    CFindBox box;
    QObject::connect(&box, &QLineEdit::textChanged, bench.view.get(), &CPelmoraView::SetSearchText);
    const QString pasted = QString(1 << 20, QLatin1Char('k'));
    for (auto _ : state) {
        box.insert(pasted);
        state.PauseTiming();
        box.clear();
        state.ResumeTiming();
    }
    state.counters["kept_chars"] = static_cast<double>(pasted.left(box.maxLength()).size());
}
BENCHMARK(BM_PasteIntoFindBox)->Unit(benchmark::kMillisecond);

// Building the index from the collection (once per change behind the filter).
void BM_BuildIndex(benchmark::State& state)
{
    const std::vector<CPerson> persons = benchdata::ContactMaker().Make(kContacts);
    ContactIndex index;
    for (auto _ : state)
        index.Build(persons);
    state.counters["bytes_per_contact"] = static_cast<double>(index.MemoryBytes()) / kContacts;
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// The index alone, without the list: what the search itself costs.
void BM_IndexFind(benchmark::State& state, const char* text)
{
    static const std::vector<CPerson> persons = benchdata::ContactMaker().Make(kContacts);
    static const ContactIndex index = [] {
        ContactIndex built;
        built.Build(persons);
        return built;
    }();
    const ContactQuery query(text);
    std::size_t found = 0;
    for (auto _ : state)
        found = index.Find(query).size();
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_IndexFind, one_char, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexFind, three_chars, "ber")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexFind, two_words, "ma ro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexFind, phone_digits, "02 55")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchdata::RunQtBenchmarks(
        argc, argv,
        // The benchmark never reads or writes the user's stored column layout.
        [] { ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>()); },
        [] { g_view.reset(); });
}
