#include "view/pelmoraview.h"

#include "model/pelmoradoc.h"
#include "platform/textcodec.h"

#include <QListWidget>
#include <QVBoxLayout>

CPelmoraView::CPelmoraView(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_list);
}

CPelmoraDoc* CPelmoraView::GetDocument() const { return static_cast<CPelmoraDoc*>(View::GetDocument()); }

void CPelmoraView::OnUpdate(View*, long)
{
    m_list->clear();
    for (const CPerson& person : GetDocument()->m_arrPersons)
        m_list->addItem(textcodec::ToDisplay(person.m_strName));
}
