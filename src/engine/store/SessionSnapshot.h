#pragma once

namespace vesmor {

class AppStore;

// The copy taken right after opening, for reverting to the file as it was opened.
void takeSessionSnapshot(AppStore& store);
void discardSessionSnapshot(AppStore& store);

}  // namespace vesmor
