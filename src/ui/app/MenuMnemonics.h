#pragma once

class QMenu;

namespace vesmor {

// Gives every item of `menu` that has no mnemonic one of its own, so that each item of every
// menu (including those built as they open: recent files, themes, context menus) can be chosen
// with its underlined letter. Items that name one keep theirs; the letters of a word's start
// come first, and no letter serves two items. Names shown verbatim ("&&") stay as they are.
void assignMnemonics(QMenu* menu);

} // namespace vesmor
