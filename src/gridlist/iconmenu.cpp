/*
 * Builds a popup menu and runs it: commands are appended with their id stored in the action, a
 * picture strip is loaded, pictures and enabled states are applied, and the choice comes back as
 * an id. Pictures and states reach only the actions already appended, and pictures also need the
 * strip to be loaded first.
 */
#include "gridlist/iconmenu.h"

#include "platform/icons.h"

#include <QAction>
#include <array>

namespace {

// The grid's picture strip: the commands of its menus in image order, each with
// the desktop theme's picture of it (bundled pictures of the same names where the
// theme has none).
struct StripImage {
    int command;
    const char* themeName;
};
constexpr std::array<StripImage, 7> kGridStrip{{
    {ID_GRID_EDIT_CUT, "edit-cut"},
    {ID_GRID_EDIT_COPY, "edit-copy"},
    {ID_GRID_EDIT_PASTE, "edit-paste"},
    {ID_GRID_EDIT_UNDO, "edit-undo"},
    {ID_GRID_CUSTOMIZE_COLUMNS, "configure"},
    {ID_GRID_SORT_ASCENDING, "view-sort-ascending"},
    {ID_GRID_SORT_DESCENDING, "view-sort-descending"},
}};

} // namespace

CIconMenu::CIconMenu() : m_menu(std::make_unique<QMenu>()) {}

CIconMenu::~CIconMenu() = default;

void CIconMenu::AppendMenu(int id, const QString& text)
{
    QAction* action = m_menu->addAction(text);
    action->setData(id);
}

void CIconMenu::AppendSeparator() { m_menu->addSeparator(); }

bool CIconMenu::LoadToolbar(int nToolbarId)
{
    // An unknown strip fails before the tables are cleared, so pictures loaded earlier stay.
    if (nToolbarId != IDR_GRID_TOOLBAR)
        return false;
    m_imageMap.clear();
    m_images.clear();
    for (std::size_t k = 0; k < kGridStrip.size(); ++k) {
        m_imageMap.emplace_back(static_cast<int>(k), kGridStrip[k].command);
        m_images.push_back(QString::fromLatin1(kGridStrip[k].themeName));
    }
    return true;
}

int CIconMenu::FindImage(int nCmdId) const
{
    for (const auto& [image, command] : m_imageMap)
        if (command == nCmdId)
            return image;
    return -1;
}

void CIconMenu::MakeOwnerDraw()
{
    for (QAction* action : m_menu->actions()) {
        if (action->isSeparator())
            continue;
        const int image = FindImage(action->data().toInt());
        // FindImage gives -1 for a command outside the strip, which must not become an index into
        // m_images.
        if (image >= 0)
            action->setIcon(icons::Get(m_images[static_cast<std::size_t>(image)]));
    }
}

void CIconMenu::UpdateMenuUI(const UpdateHandler& isEnabled)
{
    // An empty handler disables every command, because it is tested before it is called.
    for (QAction* action : m_menu->actions())
        if (!action->isSeparator())
            action->setEnabled(isEnabled && isEnabled(action->data().toInt()));
}

int CIconMenu::TrackPopupMenu(QPoint pos)
{
    QAction* chosen = m_menu->exec(pos);
    // Dismissing the menu yields a null action, reported as 0, so no command can use 0 as its id.
    return chosen ? chosen->data().toInt() : 0;
}
