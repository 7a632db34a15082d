// The command actions, menus and tool bars of a main window, built from
// tables of command ids as both programs' frames keep them. Texts are UTF-8
// literals of the source.
#pragma once

#include <QAction>
#include <QString>
#include <QToolBar>

#include <functional>
#include <map>
#include <span>

class QMenu;
class QMenuBar;

namespace platform::commands {

// The action of command in actions; made on first use with text, set up by
// setup and kept there, so that the first text given names it.
template <class Id>
QAction *commandAction(std::map<Id, QAction *> &actions, Id command, const QString &text, QObject *parent,
                       const std::function<void(QAction *)> &setup)
{
    const auto found = actions.find(command);
    if (found != actions.end())
        return found->second;
    auto *action = new QAction(text, parent);
    setup(action);
    actions[command] = action;
    return action;
}

// A row of a menu table: a command and its text; command 0 is a separator.
struct MenuItem {
    unsigned command;
    const char8_t *text;
};

// Makes (or finds) the action of a command with its menu text.
using ActionMaker = std::function<QAction *(unsigned command, const char8_t *text)>;

// Adds the rows to the menu in their order.
void addMenuItems(QMenu *menu, std::span<const MenuItem> items, const ActionMaker &make);

// A tool-bar button of a table: command 0 is a separator.
template <class Button>
void addToolButtons(QToolBar *bar, std::span<const Button> buttons, const std::function<QAction *(const Button &)> &action)
{
    for (const Button &button : buttons) {
        if (button.command == 0)
            bar->addSeparator();
        else
            bar->addAction(action(button));
    }
}

}
