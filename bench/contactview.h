#pragma once
// The contact view on a document of contacts, shown at a window's size on the
// benchmark's platform (offscreen unless another is asked for), as the
// benchmarks of the view's own list use it.
#include "model/pelmoradoc.h"
#include "model/person.h"
#include "view/pelmoraview.h"

#include <QApplication>
#include <memory>
#include <utility>
#include <vector>

namespace benchdata {

struct ShownContactView {
    CPelmoraDoc doc;
    std::unique_ptr<CPelmoraView> view = std::make_unique<CPelmoraView>();

    explicit ShownContactView(std::vector<CPerson> persons)
    {
        doc.m_arrPersons = std::move(persons);
        doc.AddView(view.get());
        view->resize(1200, 720);
        view->OnInitialUpdate();
        view->OnUpdate(nullptr, 0);
        view->show();
        QApplication::processEvents();
    }
    ~ShownContactView() { doc.RemoveView(view.get()); }
    ShownContactView(const ShownContactView&) = delete;
    ShownContactView& operator=(const ShownContactView&) = delete;
};

} // namespace benchdata
