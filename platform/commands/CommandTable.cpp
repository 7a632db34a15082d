/*
 * Fills a menu from a table of rows; make is called once for each command row and not for
 * separators.
 */
#include "platform/commands/CommandTable.h"

#include <QMenu>

namespace platform::commands {

void addMenuItems(QMenu *menu, std::span<const MenuItem> items, const ActionMaker &make)
{
    for (const MenuItem &item : items) {
        if (item.command == 0)
            menu->addSeparator();
        else
            menu->addAction(make(item.command, item.text));
    }
}

}
