#include "widgets/AlertTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace vesmor {

namespace {

// Past this a title bar may cut the title: a box as wide as the screen reads worse.
constexpr int widestText = 720;

} // namespace

void fitTitle(QMessageBox* box)
{
    // Window managers draw the title in bold beside the frame's icon and buttons, and cut it in
    // the middle ("Someth…nt wrong") when the box is narrower. The box sizes itself to its main
    // text, which repeats the title, so that label is kept as wide as the bold title and the room
    // of four frame buttons. A box lays itself out anew whenever its texts change, but keeps that
    // label.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    label->setMinimumWidth(
        std::min(metrics.horizontalAdvance(box->windowTitle()) + 4 * 2 * metrics.height(), widestText));
}

} // namespace vesmor
