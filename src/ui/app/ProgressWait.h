#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vesmor {

// Shows `label` in a small progress window over `parent` until `finished()` is true, while the
// event loop keeps every window drawn. Input to the windows waits until it is done, so nothing
// the user does lands in the middle of the command being waited for. Quick work shows nothing.
void waitWithProgress(QWidget* parent, const QString& label, const std::function<bool()>& finished);

} // namespace vesmor
